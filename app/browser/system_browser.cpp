#include "app/browser/system_browser.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log/log.h"

namespace bs {

void SystemBrowser::launch(const std::string& address) {
  // Everything the new process needs is made before fork: after it, only plain system calls.
  char* argv[] = {opener_.data(), const_cast<char*>(address.c_str()), nullptr};
  static constexpr char kExecFailed[] = "browser: the opener could not be started\n";
  int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);

  pid_t middle = ::fork();
  if (middle < 0) {
    log().write(std::string("browser: cannot start ") + opener_ + ": " + std::strerror(errno));
    if (devnull >= 0) ::close(devnull);
    return;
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
      ::closefrom(STDERR_FILENO + 1);  // the store's database and the window stay the game's own
      ::execvp(argv[0], argv);
      [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, kExecFailed, sizeof kExecFailed - 1);
      ::_exit(127);
    }
    ::_exit(0);
  }
  while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  if (devnull >= 0) ::close(devnull);
}

}  // namespace bs
