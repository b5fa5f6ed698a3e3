// A replay file's reader on arbitrary bytes, as they come and with their last four bytes made the checksum of the
// rest (so that the data behind the checksum is fuzzed too). Whatever the file holds, reading it either gives a
// replay or stops with the reader's own error, which names the file; a replay it gives reads back the same from the
// bytes the game would write for it, unless those bytes are too few for its frames (frames that change nothing and
// carry no checksum pack into almost nothing, where a recorded run takes a checksum's bytes every second): that
// file is refused.
//   build/fuzz/fuzz_replay fuzz/corpus/replay
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/replay/replay.h"

namespace {

void require(bool holds, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "replay: %s\n", what.c_str());
  std::abort();
}

bool sameFrames(const bs::replay::Replay& a, const bs::replay::Replay& b) {
  if (a.frames.size() != b.frames.size()) return false;
  for (std::size_t i = 0; i < a.frames.size(); ++i) {
    const bs::replay::Frame &x = a.frames[i], &y = b.frames[i];
    // Bits, not values: an aspect that is not a number still reads back as itself.
    auto bits = [](float v) {
      uint32_t u;
      std::memcpy(&u, &v, sizeof u);
      return u;
    };
    if (x.micros != y.micros || x.move != y.move || x.look != y.look || x.jump != y.jump || x.pointer != y.pointer ||
        bits(x.aspect) != bits(y.aspect) || x.actions != y.actions || x.checksum != y.checksum)
      return false;
  }
  return true;
}

void readOnce(std::string_view bytes) {
  bs::replay::Replay r;
  try {
    r = bs::replay::decode(bytes, "fuzzed.bsreplay");
  } catch (const bs::replay::ReplayError& e) {
    require(std::string_view(e.what()).find("fuzzed.bsreplay") != std::string_view::npos,
            std::string("an error that does not name the file: ") + e.what());
    return;
  }
  std::string written = bs::replay::encode(r);
  if (r.frames.size() > bs::replay::mostFrames(written.size())) {
    try {
      bs::replay::decode(written, "again");
    } catch (const bs::replay::ReplayError& e) {
      require(std::string_view(e.what()).find("frames, more than a file of") != std::string_view::npos,
              std::string("frames too many for their bytes refused otherwise: ") + e.what());
      return;
    }
    require(false, "frames too many for their bytes read back");
  }
  bs::replay::Replay again = bs::replay::decode(written, "again");
  require(again.mission == r.mission && again.start.scene == r.start.scene && again.outcome == r.outcome &&
              sameFrames(r, again),
          "a replay that does not read back the same once written again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  readOnce(bytes);
  if (bytes.size() < 4) return 0;
  uint32_t crc = bs::replay::crc32(std::string_view(bytes).substr(0, bytes.size() - 4));
  std::memcpy(bytes.data() + bytes.size() - 4, &crc, 4);
  readOnce(bytes);
  return 0;
}
