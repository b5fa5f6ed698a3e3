#pragma once
// The diagnostic log: plain lines in order. The game writes its own lines ("Active", "Hit", ...); the engine writes
// one line per callback that a missing reference ended. Tests and the driver read the lines back.
//
// Each line has a level. The game's own lines tell what happened in play, some of them many times a second
// ("health" at every enemy shot that strikes): they are for whoever debugs a run, so the program copies them to
// standard error only with --verbose and the browser's console shows them as debug messages. Notices (the engine's
// errors, a store that cannot be written, a controls line that does not read) always show.
//
// A long session writes lines without end (a missing reference in an update logs every frame), so the log keeps
// only the most recent ones: once it holds kCapacity lines, the older half goes. A reader that falls behind is told
// how many lines it missed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bs {

enum class LogLevel : uint8_t { Debug, Notice };

class Log {
 public:
  static constexpr std::size_t kCapacity = 16384;

  void write(std::string_view line, LogLevel level = LogLevel::Notice);
  // Lines written since the last take(), oldest first; when some of them were dropped meanwhile, a first line says
  // how many ("log: 8192 older lines dropped").
  std::vector<std::string> take();
  // The lines kept, oldest first: every line since the last clear() while fewer than kCapacity were written.
  const std::vector<std::string>& lines() const { return lines_; }
  // The level of each of lines().
  const std::vector<LogLevel>& levels() const { return levels_; }
  bool contains(std::string_view line) const;
  void clear();
  // Lines dropped since the last clear().
  std::size_t dropped() const { return dropped_; }
  // Also copy each line at or above `from` to standard error (the program does, tests do not).
  void echoToStderr(LogLevel from) { echo_ = true, echoFrom_ = from; }
  void echoNothing() { echo_ = false; }

 private:
  std::vector<std::string> lines_;
  std::vector<LogLevel> levels_;
  std::size_t taken_ = 0;            // lines_ before this index have been taken
  std::size_t dropped_ = 0;
  std::size_t droppedUntaken_ = 0;  // dropped before anyone took them
  bool echo_ = false;
  LogLevel echoFrom_ = LogLevel::Notice;
};

// The process-wide log.
Log& log();

}  // namespace bs
