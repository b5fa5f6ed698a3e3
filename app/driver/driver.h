#pragma once
// The headless driver: runs the game one command at a time and answers each with one line of JSON. Tests, demos
// and bug reports use it (the commands are listed in command.h).
//
// Frames: "step" and "run" run frames of the fixed frame time. "press", "call" and "tap" act the way a finger
// does: the action goes into the next frame's input step (where presses run, also at time scale 0) and that one
// frame runs before the answer, so the answer already shows what the handler did in that frame.
#include <functional>
#include <optional>
#include <string_view>

#include "app/audio/audio_sync.h"
#include "app/audio/mixer.h"
#include "app/driver/command.h"
#include "platform/content/content.h"
#include "platform/engine.h"

namespace bs::driver {

struct DriverOptions {
  float dt = 1.0f / 60.0f;  // the frame time of step, run, press, call and tap
  bool strict = false;      // a malformed line ends the run with a non-zero exit status
  std::function<void()> afterFrame;  // after each frame (the program keeps the player's controls there)
};

class Driver {
 public:
  Driver(Engine& engine, content::Content& content, DriverOptions options);

  // The answer to one line (none for a blank line or a comment). `lineNumber` counts from 1.
  std::optional<content::Json> handle(std::string_view line, int lineNumber);
  content::Json execute(const Command& command);

  // One frame with the driver's player input applied.
  void frame(float dt);
  // After "quit", the game's own quit, or a malformed line under --strict.
  bool finished() const { return finished_ || engine_.quitRequested(); }
  int exitCode() const { return exitCode_; }

 private:
  content::Json step(int64_t frames);
  content::Json press(const std::string& path);
  content::Json call(const Command& c);
  content::Json tap(float x, float y);
  content::Json teleport(Vec3 to);
  content::Json get(const Command& c);
  content::Json set(const Command& c);
  content::Json find(const std::string& type);
  content::Json keys();
  content::Json statics();
  content::Json log();
  content::Json load(const Command& c);
  content::Json screenshot(const std::string& file);
  content::Json sound();
  // Whether the UI is drawn and touched mirrored now, as the window does it: the left-handed layout, in a mission.
  bool mirrored() const;

  Scene& scene() const;
  GameObject& object(const std::string& path) const;
  Component& component(GameObject& object, const std::string& type) const;

  Engine& engine_;
  content::Content& content_;
  DriverOptions options_;
  Vec2 look_{};  // the look drag applied on every frame the driver runs
  // The sound as a sound card would take it, brought up to date when asked.
  audio::Mixer mixer_;
  audio::AudioSync soundSync_;
  bool finished_ = false;
  int exitCode_ = 0;
};

// A command that could not be carried out; the answer is {"error": message}.
struct CommandError {
  std::string message;
};

}  // namespace bs::driver
