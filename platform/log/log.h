#pragma once
// The diagnostic log: plain lines in order. The game writes its own lines ("Active", "Hit", ...); the engine writes
// one line per callback that a missing reference ended. Tests and the driver read the lines back.
#include <string>
#include <string_view>
#include <vector>

namespace bs {

class Log {
 public:
  void write(std::string_view line);
  // Lines written since the last take(), oldest first.
  std::vector<std::string> take();
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view line) const;
  void clear() { lines_.clear(); taken_ = 0; }
  // Also copy each line to standard error (the program does, tests do not).
  void echoToStderr(bool on) { echo_ = on; }

 private:
  std::vector<std::string> lines_;
  std::size_t taken_ = 0;
  bool echo_ = false;
};

// The process-wide log.
Log& log();

}  // namespace bs
