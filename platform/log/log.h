#pragma once
// The diagnostic log: plain lines in order. The game writes its own lines ("Active", "Hit", ...); the engine writes
// one line per callback that a missing reference ended. Tests and the driver read the lines back.
//
// A long session writes lines without end (a missing reference in an update logs every frame), so the log keeps
// only the most recent ones: once it holds kCapacity lines, the older half goes. A reader that falls behind is told
// how many lines it missed.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bs {

class Log {
 public:
  static constexpr std::size_t kCapacity = 16384;

  void write(std::string_view line);
  // Lines written since the last take(), oldest first; when some of them were dropped meanwhile, a first line says
  // how many ("log: 8192 older lines dropped").
  std::vector<std::string> take();
  // The lines kept, oldest first: every line since the last clear() while fewer than kCapacity were written.
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view line) const;
  void clear();
  // Lines dropped since the last clear().
  std::size_t dropped() const { return dropped_; }
  // Also copy each line to standard error (the program does, tests do not).
  void echoToStderr(bool on) { echo_ = on; }

 private:
  std::vector<std::string> lines_;
  std::size_t taken_ = 0;            // lines_ before this index have been taken
  std::size_t dropped_ = 0;
  std::size_t droppedUntaken_ = 0;  // dropped before anyone took them
  bool echo_ = false;
};

// The process-wide log.
Log& log();

}  // namespace bs
