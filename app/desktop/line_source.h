#pragma once
// Lines from a file descriptor without blocking the frame loop: the real-time loop waits for input only until the
// next frame is due.
#include <istream>
#include <string>
#include <vector>

namespace bs::driver {

// Reads the next line of `in` into `line` (true unless the input has ended), keeping at most kLongestLine and one
// byte of it: the rest of a longer line is read past, and the parser answers it as too long.
bool readLine(std::istream& in, std::string& line);

class LineSource {
 public:
  explicit LineSource(int fd) : fd_(fd) {}
  // Waits up to `timeoutMs` for input and returns the complete lines that arrived (a last line without a newline
  // comes out at the end of input), each cut as readLine cuts it.
  std::vector<std::string> poll(int timeoutMs);
  bool ended() const { return ended_; }

 private:
  int fd_;
  std::string buffer_;
  bool cut_ = false;  // the line in buffer_ is cut: what arrives until its newline is dropped
  bool ended_ = false;
};

}  // namespace bs::driver
