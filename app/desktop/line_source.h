#pragma once
// Lines from a file descriptor without blocking the frame loop: the real-time loop waits for input only until the
// next frame is due.
#include <string>
#include <vector>

namespace bs::driver {

class LineSource {
 public:
  explicit LineSource(int fd) : fd_(fd) {}
  // Waits up to `timeoutMs` for input and returns the complete lines that arrived (a last line without a newline
  // comes out at the end of input).
  std::vector<std::string> poll(int timeoutMs);
  bool ended() const { return ended_; }

 private:
  int fd_;
  std::string buffer_;
  bool ended_ = false;
};

}  // namespace bs::driver
