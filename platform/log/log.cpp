/*
 * Keeps a bounded list of lines with their levels in step beside it, and a cursor that take()
 * moves to the end, so a line is handed out once yet stays visible to contains().
 */
#include "platform/log/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

namespace bs {

void Log::write(std::string_view line, LogLevel level) {
  if (lines_.size() == kCapacity) {
    // Dropping half at once keeps a write O(1) on average.
    constexpr std::size_t kDrop = kCapacity / 2;
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(kDrop));
    levels_.erase(levels_.begin(), levels_.begin() + static_cast<std::ptrdiff_t>(kDrop));
    dropped_ += kDrop;
    // Must run before the cursor moves: with 5000 lines taken and 8192 dropped, 3192 were missed;
    // with 10000 taken none were, and the cursor becomes 1808.
    if (taken_ < kDrop) droppedUntaken_ += kDrop - taken_;
    taken_ = taken_ > kDrop ? taken_ - kDrop : 0;
  }
  lines_.emplace_back(line);
  levels_.push_back(level);
  // The explicit length is needed because a string_view need not end in a null.
  if (echo_ && level >= echoFrom_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::vector<std::string> Log::take() {
  std::vector<std::string> out;
  if (droppedUntaken_ > 0) out.push_back(fmt::format("log: {} older lines dropped", droppedUntaken_));
  out.insert(out.end(), lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
  taken_ = lines_.size();
  droppedUntaken_ = 0;
  return out;
}

bool Log::contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

void Log::clear() {
  lines_.clear();
  levels_.clear();
  taken_ = 0;
  dropped_ = 0;
  droppedUntaken_ = 0;
}

Log& log() {
  static Log instance;
  return instance;
}

}  // namespace bs
