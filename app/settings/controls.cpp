#include "app/settings/controls.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/files/durable_file.h"
#include "platform/log/log.h"

namespace bs {

namespace {

namespace fs = std::filesystem;

// A controls file is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kLargestFile = 64 * 1024;

// An empty HOME counts as unset; the user database is asked next, and the current folder is the
// last resort.
std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* user = getpwuid(getuid());
  return user ? user->pw_dir : ".";
}

// What a controls file must not be: anything but a plain file (a pipe would hold the start until someone writes to
// it, a device would never end). Empty for a plain file.
std::string notAFile(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return "";
  if (S_ISFIFO(info.st_mode)) return "a named pipe";
  if (S_ISDIR(info.st_mode)) return "a folder";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  return "not a plain file";
}

// The whole file, or false with errno set; `kind` says what it is when it is not a plain file (nothing is read).
bool readAll(const std::string& path, std::string& out, std::string& kind) {
  // Not blocking, so that opening a pipe returns at once and is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  bool plain = ::fstat(fd, &info) == 0 && (kind = notAFile(info)).empty();
  if (!plain) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    return false;
  }
  char chunk[4096];
  bool ok = true;
  while (true) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    out.append(chunk, static_cast<std::size_t>(n));
    if (out.size() > kLargestFile) {
      errno = EFBIG;
      ok = false;
      break;
    }
  }
  int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

}  // namespace

std::string defaultControlsPath() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is invalid and ignored.
  fs::path base = configHome && configHome[0] == '/' ? fs::path(configHome) : fs::path(homeFolder()) / ".config";
  return (base / "beamstrike" / "controls.conf").string();
}

ControlSettings loadControls(const std::string& path) {
  std::string text, kind;
  if (readAll(path, text, kind)) return parseControls(text, path);
  if (!kind.empty()) {
    log().write(fmt::format("{}: cannot read the controls (it is {}, not a plain file); playing with the defaults",
                            path, kind));
    return {};
  }
  if (errno != ENOENT) {
    log().write(fmt::format("{}: cannot read the controls ({}); playing with the defaults", path, std::strerror(errno)));
    return {};
  }
  if (saveControls(path, {})) log().write(fmt::format("{}: written with the default controls", path));
  return {};
}

bool saveControls(const std::string& path, const ControlSettings& settings) {
  auto fail = [&](const std::string& temp) {
    std::string why = std::strerror(errno);
    if (!temp.empty()) ::unlink(temp.c_str());
    log().write(fmt::format("{}: cannot save the controls ({})", path, why));
    return false;
  };
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !notAFile(info).empty()) {
    log().write(fmt::format("{}: cannot save the controls (it is {}, not a plain file)", path, notAFile(info)));
    return false;
  }
  fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);  // a failure shows in the open below

  std::string temp = path + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail("");
  bool written = ::fchmod(fd, 0644) == 0 && files::writeAll(fd, formatControls(settings)) && ::fsync(fd) == 0;
  int saved = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    saved = errno;
  }
  errno = saved;
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) return fail(temp);
  files::syncFolderOf(path);  // the rename itself is kept only once the folder is synced
  return true;
}

}  // namespace bs
