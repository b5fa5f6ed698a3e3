/*
 * Finds the content folder from the running executable's own path, trying the folder beside it
 * before the installed one.
 */
#include "app/desktop/content_dir.h"

#include <filesystem>

namespace bs::driver {

namespace fs = std::filesystem;

std::vector<std::string> shippedContentPlaces() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  fs::path dir = exe.parent_path();
  // BS_CONTENT_FROM_BIN: the installed content's path relative to the installed program (cmake/install.cmake).
  return {(dir / "content").lexically_normal().string(), (dir / BS_CONTENT_FROM_BIN).lexically_normal().string()};
}

std::string shippedContentDir() {
  std::error_code ec;
  for (const std::string& place : shippedContentPlaces())
    if (fs::is_regular_file(fs::path(place) / "project.json", ec)) return place;
  return "";
}

}  // namespace bs::driver
