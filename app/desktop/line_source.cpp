/*
 * Cuts input into lines of bounded length, from a stream byte by byte or from a descriptor in
 * chunks. LineSource::poll makes at most one read per call and carries an unfinished line over to
 * the next in buffer_.
 */
#include "app/desktop/line_source.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "app/driver/command.h"

namespace bs::driver {

namespace {
constexpr std::size_t kKept = kLongestLine + 1;  // enough for the parser to tell the line is too long
}  // namespace

bool readLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* from = in.rdbuf();
  bool any = false;
  for (int c; (c = from->sbumpc()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') return true;
    if (line.size() < kKept) line.push_back(static_cast<char>(c));
  }
  // Tells a last line without a newline from input that had already ended.
  return any;
}

std::vector<std::string> LineSource::poll(int timeoutMs) {
  std::vector<std::string> lines;
  if (ended_) return lines;
  pollfd p{fd_, POLLIN, 0};
  int ready = ::poll(&p, 1, timeoutMs);
  std::string_view arrived;
  char chunk[4096];
  if (ready > 0) {
    ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n > 0) arrived = std::string_view(chunk, static_cast<std::size_t>(n));
    else if (n == 0 || (errno != EINTR && errno != EAGAIN)) ended_ = true;
  } else if (ready < 0 && errno != EINTR) {
    ended_ = true;
  }
  // With "he" in buffer_ and "llo\nwo" arriving, this loop yields "hello" and leaves "wo" for the
  // append below.
  for (std::size_t nl; (nl = arrived.find('\n')) != std::string_view::npos; arrived.remove_prefix(nl + 1)) {
    if (!cut_) buffer_.append(arrived.substr(0, std::min(nl, kKept - buffer_.size())));
    lines.push_back(std::move(buffer_));
    buffer_.clear();
    cut_ = false;
  }
  if (!cut_) buffer_.append(arrived.substr(0, std::min(arrived.size(), kKept - buffer_.size())));
  // A full buffer_ is already one byte over the longest line, so dropping the rest cannot make it
  // look valid.
  cut_ = buffer_.size() == kKept;
  if (ended_ && !buffer_.empty()) {
    lines.push_back(std::move(buffer_));
    buffer_.clear();
  }
  return lines;
}

}  // namespace bs::driver
