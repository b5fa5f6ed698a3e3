#include "app/desktop/system_browser.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log/log.h"

namespace bs {

bool SystemBrowser::launch(const std::string& address) {
  // Everything the new process needs is made before fork: after it, only plain system calls.
  char* argv[] = {opener_.data(), const_cast<char*>(address.c_str()), nullptr};
  static constexpr char kExecFailed[] = "browser: the opener could not be started\n";
  int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  // The opener's start is told back through a pipe closed by a successful exec: nothing comes through it then, and
  // the failed exec's errno otherwise. The wait lasts until the exec, not until the page shows.
  int started[2] = {-1, -1};
  if (::pipe2(started, O_CLOEXEC) != 0) started[0] = started[1] = -1;
  auto closeAll = [&] {
    for (int fd : {devnull, started[0], started[1]})
      if (fd >= 0) ::close(fd);
  };

  pid_t middle = ::fork();
  if (middle < 0) {
    log().write(std::string("browser: cannot start ") + opener_ + ": " + std::strerror(errno));
    closeAll();
    return false;
  }
  if (middle == 0) {
    // A short-lived middle process starts the opener and leaves at once, so the opener belongs to init and the
    // game never waits for it nor leaves it behind as a zombie.
    if (::fork() == 0) {
      // The opener and the browser it starts must not read the driver's commands or write into its answers.
      if (devnull >= 0) {
        ::dup2(devnull, STDIN_FILENO);
        ::dup2(devnull, STDOUT_FILENO);
      }
      // The store's database and the window stay the game's own; only the pipe's end is kept, just after the
      // standard three, and it closes itself at the exec.
      constexpr int kStarted = STDERR_FILENO + 1;
      if (started[1] >= 0) {
        ::dup2(started[1], kStarted);
        ::fcntl(kStarted, F_SETFD, FD_CLOEXEC);
      }
      ::closefrom(started[1] >= 0 ? kStarted + 1 : kStarted);
      ::execvp(argv[0], argv);
      int why = errno;
      [[maybe_unused]] ssize_t w = ::write(kStarted, &why, sizeof why);
      [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, kExecFailed, sizeof kExecFailed - 1);
      ::_exit(127);
    }
    ::_exit(0);
  }
  while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  if (started[1] >= 0) ::close(started[1]);
  started[1] = -1;
  int why = 0;
  ssize_t got = -1;
  if (started[0] >= 0) {
    do got = ::read(started[0], &why, sizeof why);
    while (got < 0 && errno == EINTR);
  }
  closeAll();
  if (got != static_cast<ssize_t>(sizeof why)) return true;
  log().write(std::string("browser: cannot start ") + opener_ + ": " + std::strerror(why));
  return false;
}

}  // namespace bs
