#pragma once
// A replay: one mission run as it was played, from the gameplay scene's load to the first frame of the screen after
// it (where the completion screen banks the score). It holds what the run started from (the random numbers' state,
// the clock, the store's keys, the process-wide statics) and the input of every frame as it entered the frame after
// the input step: the frame time, the movement, the look, the pointer, the picture's shape and the presses and
// handler calls, plus a checksum of the game every second and the run's outcome.
//
// The file: "BSREPLAY", a format byte, the game's version, then the rest packed (zlib where the build has it),
// then a CRC-32 of everything before it. The frames are kept in the seam's whole units (platform/input/seam_units.h)
// as one column per field (the frame time, the walk, the look, ...), each a list of its changes: the frames it
// stayed the same, and its new value (a difference to the last one where values move by small steps). A field that
// holds still costs nothing, and zlib sees like next to like.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/seam_units.h"
#include "platform/math/random.h"
#include "platform/math/vec.h"
#include "platform/time/clock.h"

namespace bs::replay {

inline constexpr int kChecksumEvery = 60;  // frames between two checksums of the game

// A press of a button (no method) or a call of a handler that input brought into a frame. The target is named by
// its place in the scene, which the same play gives the same in every run.
struct Action {
  uint32_t object = 0;     // the object's slot in the scene's table
  uint32_t component = 0;  // the component's index on the object
  std::string method;      // empty for a button press
  int32_t arg = 0;
  friend bool operator==(const Action&, const Action&) = default;
};

struct Frame {
  uint32_t micros = 0;        // the frame time
  seam::Units2 move{}, look{};  // 1/1000 of a full deflection; 1/1000 of a degree
  bool jump = false;
  seam::Units2 pointer{};       // 1/10000 of the picture
  float aspect = 0;  // the picture's width over height as last drawn; 0 headless
  std::vector<Action> actions;
  std::optional<uint16_t> checksum;  // of the game at the end of the frame
};

// What the run started from, taken as the gameplay scene was about to awake.
struct Start {
  std::string scene;
  int32_t buildIndex = -1;
  std::string ads = "local";
  Random::State random;
  Clock clock;
  float physicsAccumulator = 0;
  float masterVolume = 1;
  std::vector<std::pair<std::string, int32_t>> keys;     // every progress key
  std::vector<std::pair<std::string, int64_t>> statics;  // every process-wide static
};

// How the run ended: the screen it ended on, the running score and kill count, the player's health and the
// mission's countdown as the mission scene last had them, and the store keys whose values differ from the start.
struct Outcome {
  std::string screen;
  int64_t score = 0, kills = 0, health = 0;
  float timeLeft = 0;
  std::vector<std::pair<std::string, int32_t>> keysWritten;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

struct Replay {
  std::string version;  // the game's version that recorded it
  int mission = 0;      // 1 to 30
  Start start;
  std::vector<Frame> frames;
  Outcome outcome;

  double seconds() const;  // the run's length in frame time
};

// A replay that cannot be read: `file` and `place` say where, `what` says what is wrong.
class ReplayError : public std::runtime_error {
 public:
  ReplayError(const std::string& file, const std::string& what);
};

// Appends frames to the columns of a replay, one at a time, as a run is played.
class FrameWriter {
 public:
  static constexpr int kColumns = 8;
  void add(const Frame& frame);
  // Ends the columns; the bytes then hold every frame added.
  const std::string& finish();
  int64_t frames() const { return count_; }

 private:
  // Notes a change of column `c` in this frame (the frames it stayed the same before it); its value goes into the
  // string returned.
  std::string& change(int c);
  // Each column's changes: the runs of unchanged frames apart from the values, so that zlib finds like next to like.
  std::string runs_[kColumns], values_[kColumns];
  int64_t lastChange_[kColumns] = {-1, -1, -1, -1, -1, -1, -1, -1};
  std::string bytes_;
  Frame previous_;
  int64_t count_ = 0;
  bool finished_ = false;
};

// The bytes of a replay file; `frames` is a finished FrameWriter's stream of `count` frames, which stand for
// replay.frames (left empty by a recorder).
std::string encode(const Replay& replay, const std::string& frames, int64_t count);
std::string encode(const Replay& replay);
// Unpacks zlib data where the build has no zlib (the phone build: its page inflates it); nullopt when it cannot.
using Unzip = std::function<std::optional<std::string>(std::string_view packed)>;

// Reads a replay file's bytes. A damaged, truncated or foreign one throws a ReplayError naming `file`.
Replay decode(std::string_view bytes, const std::string& file, const Unzip& unzip = {});
// The version a replay file says it was recorded by, or "" when the bytes are not a replay.
std::string versionOf(std::string_view bytes);

// The most frames a replay file of `fileBytes` bytes is read with. A recorded run holds a checksum of the game
// every kChecksumEvery frames, two bytes that zlib cannot make smaller (each is as good as random), so its file
// has at least a byte for every kChecksumEvery frames; a file that says it holds more is refused before its frames
// are made, and a small file costs little to read whatever it says.
uint64_t mostFrames(std::size_t fileBytes);

uint32_t crc32(std::string_view bytes);

}  // namespace bs::replay
