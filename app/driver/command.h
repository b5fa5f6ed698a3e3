#pragma once
// The headless driver's commands, one per line, parsed without touching the game (so the parser can be fuzzed):
//
//   step N                 run N frames              run S               frames for S seconds of unscaled time
//   scene                  the running scene         press PATH          press the Button at PATH
//   call TYPE.HANDLER [N]  call a handler            tap X Y             a touch at 0..1 screen coordinates
//                          (in a mission with the left-handed layout, on the UI mirrored as the player sees it)
//   move X Y / look DX DY  player input, held for the frames that follow (look is the drag of each frame, in
//                          degrees at look speed 1: the player's look speed and inverted look turn it as a finger's)
//   teleport X Y Z         place the object tagged "Player"
//   get PATH [TYPE.FIELD]  read an object or field   set PATH TYPE.FIELD VALUE   write a field (VALUE is JSON)
//   find TYPE              objects with a component  key NAME / setkey NAME VALUE / keys   the settings store
//   statics                the game's static values  log                 new diagnostic lines
//   screenshot FILE        save the picture (PNG), drawn at the player's graphics quality            quit
//   sound                  what the speakers would give now: the master volume, each bus's and each voice's loudness
//   load SCENE             load a scene by name or build index (to start a test where it matters)
//
// Words are separated by spaces; a word with spaces is written as a JSON string ("/Canvas/Play Button"). Blank
// lines and lines starting with '#' are skipped.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/content/document.h"

namespace bs::driver {

enum class Verb {
  Step, Run, Scene, Press, Call, Tap, Move, Look, Teleport, Get, Set, Find, Key, SetKey, Keys, Statics, Log,
  Screenshot, Quit, Load, Sound
};

struct Command {
  Verb verb{};
  std::string path;             // press, get, set
  std::string type;             // call, find, and the TYPE of get/set's TYPE.FIELD
  std::string member;           // call's HANDLER, get/set's FIELD ("" for get PATH)
  std::string name;             // key and setkey's key, screenshot's file, load's scene name
  std::optional<int32_t> arg;   // call's integer
  int64_t frames = 0;           // step
  double seconds = 0;           // run
  float x = 0, y = 0, z = 0;    // tap, move, look, teleport
  int32_t value = 0;            // setkey, and load's build index when name is empty
  content::Json json;           // set's value
};

struct Skip {};  // a blank line or a comment
struct ParseError {
  std::string message;
};
using Parsed = std::variant<Command, Skip, ParseError>;

Parsed parseCommand(std::string_view line);

// The limits on counts, so a typo cannot hang a test run for hours: `run` is held to the same frames as `step`
// once the frame time turns its seconds into frames (Driver).
inline constexpr int64_t kMaxFrames = 1'000'000;
inline constexpr double kMaxSeconds = 24 * 60 * 60;
// The longest line a command may be, far above any "set" of a whole component's fields: the readers keep no more
// of a line than this and one byte, so that a runaway line costs no memory, and it is answered with an error.
inline constexpr std::size_t kLongestLine = 1 << 20;

}  // namespace bs::driver
