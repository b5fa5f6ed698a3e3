#pragma once
// Small helpers for the store tests: a private folder per test, raw SQLite access to build damaged stores, and
// the store's lines in the log.
#include <pwd.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace bs::test {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "bs_store_XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a database file through a connection of its own; returns the first column of the first row.
inline std::string rawSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  std::string first;
  char* error = nullptr;
  sqlite3_exec(
      db, sql.c_str(),
      [](void* out, int, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        if (text.empty() && values[0]) text = values[0];
        return 0;
      },
      &first, &error);
  if (error) first = std::string("error: ") + error;
  sqlite3_free(error);
  sqlite3_close(db);
  return first;
}

// Files in the folder whose name starts with `prefix`.
inline std::vector<std::string> filesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) found.push_back(entry.path().string());
  }
  return found;
}

// The log lines the store wrote since the last call.
inline std::vector<std::string> storeLogLines() {
  std::vector<std::string> lines;
  for (std::string& line : log().take())
    if (line.find("settings store") != std::string::npos) lines.push_back(std::move(line));
  return lines;
}

// Runs `body` in a process of its own as a player would (root's right to write any file dropped: the user
// "nobody" when run as root), so that a file's or a folder's permissions hold; returns what the body returned, or
// "process failed" when it did not end by itself.
inline std::string asPlayer(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(9);
    }
    std::string said = body();
    for (std::size_t done = 0; done < said.size();) {
      ssize_t n = write(fds[1], said.data() + done, said.size() - done);
      if (n <= 0) _exit(8);
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string said;
  char chunk[4096];
  for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;) said.append(chunk, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? said : "process failed";
}

// Gives a file or folder to the user asPlayer runs as, as the player owns their own files.
inline void giveToPlayer(const fs::path& file) {
  if (geteuid() != 0) return;
  if (const passwd* nobody = getpwnam("nobody")) (void)chown(file.c_str(), nobody->pw_uid, nobody->pw_gid);
}

}  // namespace bs::test
