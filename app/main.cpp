#include <cstdio>

namespace bs {
const char* gameVersion();
}

int main() {
  std::printf("beamstrike %s\n", bs::gameVersion());
  return 0;
}
