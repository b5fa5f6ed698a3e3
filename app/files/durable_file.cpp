/*
 * Replaces a file's contents as one step and clears what killed runs left behind. replaceWhole
 * fills a sibling file through writeAll, syncs it, renames it over the target, then syncs the
 * folder. removeStaleParts recognises those siblings by name alone, so the pattern built in
 * replaceWhole and the one isStale parses must change together.
 */
#include "app/files/durable_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

namespace bs::files {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPart = ".part";

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Whether a part file named "<name><extension>.<pid>.part" (or "<name><extension>.part") belongs to no running
// process.
bool isStale(std::string_view name, std::string_view extension) {
  if (!endsWith(name, kPart)) return false;
  name.remove_suffix(kPart.size());
  if (endsWith(name, extension)) return true;  // an older build's part file, named without its process
  // With extension ".rep", "a.rep.412.part" is by now "a.rep.412": the last dot splits off "412"
  // and leaves "a.rep" to match.
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || !endsWith(name.substr(0, dot), extension)) return false;
  std::string_view digits = name.substr(dot + 1);
  pid_t pid = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  // Zero and negative ids are refused because kill would take them as process groups.
  if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) return false;
  // Signal 0 only probes; EPERM would mean the process exists, so ESRCH alone counts as gone.
  return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

bool writeAll(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno, and callers turn errno into their message.
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool sync(const std::string& path, bool folder) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) return false;
  bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

bool syncFolderOf(const std::string& path) {
  fs::path parent = fs::path(path).parent_path();
  // A bare file name has an empty parent, which stands for the current folder.
  return sync(parent.empty() ? "." : parent.string(), true);
}

std::string replaceWhole(const std::string& path, std::string_view bytes) {
  std::string part = fmt::format("{}.{}{}", path, ::getpid(), kPart);
  int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fmt::format("{} cannot be made: {}", part, std::strerror(errno));
  bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  // Saved at once, since close and unlink may overwrite errno.
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && ::rename(part.c_str(), path.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlink(part.c_str());
    return std::strerror(error);
  }
  syncFolderOf(path);
  return "";
}

void removeStaleParts(const std::string& folder, std::string_view extension) {
  std::error_code e;
  // A folder that cannot be opened gives an empty range instead of throwing.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, e))
    if (isStale(entry.path().filename().string(), extension)) fs::remove(entry.path(), e);
}

}  // namespace bs::files
