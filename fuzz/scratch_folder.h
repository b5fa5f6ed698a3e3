#pragma once
// A private folder for one fuzzing process, in memory where the machine has it (/dev/shm), as the targets write a
// file for every input. It is removed at exit; a process that was killed (a hang, a crash, the end of a job in
// fork mode) cannot do that, so each new one first removes the folders of processes that are gone.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bs::fuzz {

// "<base>/bs_fuzz_<name>_<pid>_XXXXXX", made once per process.
inline const std::string& scratchFolder(const char* name) {
  namespace fs = std::filesystem;
  static const std::string* made = [name] {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string prefix = std::string("bs_fuzz_") + name + "_";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(base, ec)) {
      std::string leaf = entry.path().filename().string();
      if (leaf.rfind(prefix, 0) != 0) continue;
      long pid = std::strtol(leaf.c_str() + prefix.size(), nullptr, 10);
      if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
    }
    std::string pattern = (base / (prefix + std::to_string(::getpid()) + "_XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    auto* path = new std::string(pattern);  // outlives the static objects, for the clean-up at exit
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(*made, ignored);
    });
    return path;
  }();
  return *made;
}

}  // namespace bs::fuzz
