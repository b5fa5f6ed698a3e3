/*
 * Finds the shipped content by following the Linux link to the running executable, with a path
 * fixed at compile time as the last resort.
 */
#include "app/driver/content_dir.h"

#include <filesystem>

namespace bs::driver {

namespace fs = std::filesystem;

std::string shippedContentDir() {
  // With an error_code these calls report failure without throwing.
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path dir = exe.parent_path();
    for (const fs::path& candidate : {dir / "content", dir / ".." / "share" / "beamstrike" / "content"})
      if (fs::is_regular_file(candidate / "project.json", ec)) return candidate.lexically_normal().string();
  }
  return BS_CONTENT_DIR;
}

}  // namespace bs::driver
