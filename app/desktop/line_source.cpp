#include "app/desktop/line_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace bs::driver {

std::vector<std::string> LineSource::poll(int timeoutMs) {
  std::vector<std::string> lines;
  if (ended_) return lines;
  pollfd p{fd_, POLLIN, 0};
  int ready = ::poll(&p, 1, timeoutMs);
  if (ready > 0) {
    char chunk[4096];
    ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n > 0) buffer_.append(chunk, static_cast<std::size_t>(n));
    else if (n == 0 || (errno != EINTR && errno != EAGAIN)) ended_ = true;
  } else if (ready < 0 && errno != EINTR) {
    ended_ = true;
  }
  std::size_t start = 0;
  for (std::size_t nl; (nl = buffer_.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(buffer_.substr(start, nl - start));
  buffer_.erase(0, start);
  if (ended_ && !buffer_.empty()) {
    lines.push_back(std::move(buffer_));
    buffer_.clear();
  }
  return lines;
}

}  // namespace bs::driver
