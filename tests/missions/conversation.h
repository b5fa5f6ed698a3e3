#pragma once
// The real program, headless, on two pipes: one driver command in, one JSON answer out. Each conversation has a
// settings store of its own in a fresh folder, removed with it; `options` go on the program's command line (none:
// the game as a player starts it, without an ad service).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/document.h"

namespace bs::test {

class Conversation {
 public:
  explicit Conversation(std::vector<std::string> options = {}) : dir_(freshFolder()) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      freopen("/dev/null", "w", stderr);
      close(in[1]);
      close(out[0]);
      std::string store = (dir_ / "settings.db").string();
      std::vector<std::string> args{"beamstrike", "--headless", "--store", store};
      args.insert(args.end(), options.begin(), options.end());
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(BS_BINARY_DIR "/beamstrike", argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~Conversation() {
    if (to_) {
      std::fputs("quit\n", to_);
      std::fclose(to_);
    }
    if (from_) std::fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;

  content::Json say(const std::string& command) {
    std::fputs((command + "\n").c_str(), to_);
    std::fflush(to_);
    std::string line;
    for (int c; (c = std::fgetc(from_)) != EOF && c != '\n';) line += static_cast<char>(c);
    return line.empty() ? content::Json() : content::Json::parse(line);
  }

 private:
  static std::filesystem::path freshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "beamstrike-talk-XXXXXX").string();
    return mkdtemp(pattern.data());
  }

  std::filesystem::path dir_;
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

}  // namespace bs::test
