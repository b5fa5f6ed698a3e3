#include <signal.h>

#include "app/driver/program.h"

int main(int argc, char** argv) {
  // A file size limit (ulimit -f) would otherwise kill the game at the write that passes it, with no word said;
  // ignored, that write fails like a full disk, and the store and the replays say so and lose nothing.
  signal(SIGXFSZ, SIG_IGN);
  return bs::runProgram(argc, argv);
}
