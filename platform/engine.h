#pragma once
// The engine: the running scene, the template library, the clock, the scene manager and the frame.
//
// One frame, in this order:
//   1. Input: queued presses, taps and other posted actions run (they work at time scale 0).
//   2. Start: every component that is active and enabled and has not started yet starts.
//   3. Physics: fixed steps of scaled time; each step's trigger entries and collisions are dispatched after it.
//      Components that physics woke up start right after, before the update.
//   4. Update: every enabled component of an active object, in creation order, over the list as it was.
//   5. Scheduler: due delayed calls, repeating calls and routine wake-ups.
//   6. End of frame: destroy what was marked; apply a requested scene load.
// A scene's components awake and start as it is loaded (at the end of a frame, or before the first), so that the
// picture drawn next is the new scene as its start set it up.
// Anything that becomes due to start during 4 or 5 starts in the next frame's step 2, before its first update.
//
// A FrameTap (a replay's recorder or player) sees the frame at three points: its frame time as it begins, its
// input once step 1 is done (everything a finger, the driver or the bot brought into the frame), and its end.
// Before the tap sees them, the frame time and the walk, look and pointer are rounded to whole units
// (platform/input/seam_units.h): live play and its replay run on the same numbers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/input/controls.h"
#include "platform/input/seam_units.h"
#include "platform/log/log.h"
#include "platform/scene/error.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_registry.h"
#include "platform/store/store.h"
#include "platform/time/clock.h"

namespace bs {

// Watches or steers what enters each frame: a replay's recorder watches, its player steers (app/replay/).
class FrameTap {
 public:
  virtual ~FrameTap() = default;
  // The frame time this frame runs with, in whole microseconds; a player gives the recorded one.
  virtual uint32_t frameStarting(uint32_t micros) { return micros; }
  // A button press (no method) or a handler call that input brought into the input step; false turns it away
  // (a player does, for live input while it plays).
  virtual bool inputAction(Component& target, const MethodInfo* method, int32_t arg) = 0;
  // Step 1 is done: the frame's presses have run and its player input is what the frame will use.
  virtual void inputTaken() {}
  // A scene about to awake, the one before it already gone.
  virtual void sceneStarting(Scene& scene) = 0;
  // Step 6 is done, a requested load applied.
  virtual void frameEnded() {}
};

// Builds a scene from content. Returns nullptr (after logging why) when it cannot.
using SceneLoader = std::function<std::unique_ptr<Scene>(Engine& engine, const std::string& name, int buildIndex)>;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the game is running on (one per process at a time).
  static Engine& current();

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Log& log() { return bs::log(); }
  Store& store();
  void setStore(Store* store) { store_ = store; }
  TypeRegistry& types() { return types_; }

  // The listener volume, 0 or 1; it survives scene loads like the time scale.
  float masterVolume() const { return masterVolume_; }
  void setMasterVolume(float v) { masterVolume_ = v; }
  // The player's controls, volumes and picture quality; the program reads them at the start and keeps every
  // change the game makes (app/settings/controls_keeper.h).
  ControlSettings& controls() { return controls_; }
  const ControlSettings& controls() const { return controls_; }
  // Whether the player wants the menu's background music, one of the controls.
  bool musicOn() const { return controls_.music; }
  void setMusicOn(bool on) { controls_.music = on; }
  float timeScale() const { return clock_.timeScale; }
  void setTimeScale(float s) { clock_.timeScale = s; }

  // ---- scenes ----
  Scene* scene() const { return scene_.get(); }
  Scene& templates() { return *templates_; }
  void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  int buildIndexOf(std::string_view name) const;
  void setSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }
  // Deferred to the end of the frame. A name or index not in the build list loads nothing and is logged.
  void requestLoad(std::string name);
  void requestLoad(int buildIndex);
  bool loadPending() const { return pendingLoad_.has_value(); }
  // Load at once (program start, tests). False when the scene could not be built; the running one stays.
  bool loadNow(const std::string& name);
  // Replace the running scene with one built in code (tests).
  Scene& setScene(std::unique_ptr<Scene> scene);
  Scene& newScene(std::string name = "Test", int buildIndex = -1);

  // ---- the frame ----
  void frame(float dt);
  // Run on the next frame's input step, guarded like every callback.
  void post(std::string what, std::function<void()> action);
  // A handler that input calls (a pause key, the driver's call): run in the input step, guarded, and seen by the tap.
  void callHandler(Component& target, const MethodInfo& method, int32_t arg);
  // Whether an action of input may run now: outside the input step always; inside it, as the tap says.
  bool admitInput(Component& target, const MethodInfo* method, int32_t arg) {
    return !tap_ || !inInput_ || tap_->inputAction(target, method, arg);
  }
  void setTap(FrameTap* tap) { tap_ = tap; }
  FrameTap* tap() const { return tap_; }
  // The part of a fixed physics step that time has run up but no step has taken yet; a replay starts with it.
  float physicsAccumulator() const { return physicsAccumulator_; }
  void setPhysicsAccumulator(float seconds) { physicsAccumulator_ = seconds; }
  // Whether the quit button was pressed.
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }
  // What the program runs on: whether it can quit at all (a page in a browser cannot close itself, so no button
  // offers it) and whether its player taps a touch screen (the phone build) or clicks (the desktop).
  struct Device {
    bool canQuit = true;
    bool touch = false;
  };
  const Device& device() const { return device_; }
  void setDevice(const Device& device) { device_ = device; }
  // The word for pressing a button on this device: "TAP" or "CLICK".
  const char* pressWord() const { return device_.touch ? "TAP" : "CLICK"; }

  // Run a callback of `component`; a MissingError ends it with one log line and the game carries on.
  template <class F>
  void guard(const Component& component, std::string_view callback, F&& body) {
    try {
      body();
    } catch (const MissingError& e) {
      reportStopped(component, callback, e.what());
    }
  }
  void reportStopped(const Component& component, std::string_view callback, std::string_view what);
  std::size_t stoppedCallbacks() const { return stopped_; }

 private:
  void applyPendingLoad();
  // The frame's walk, look and pointer in whole units, as a replay keeps them.
  void roundInput();

  Clock clock_;
  seam::FrameTime frameTime_;
  Vec2 lookLeft_{};  // degrees: what rounding left of the last frame's turn
  float masterVolume_ = 1.0f;
  ControlSettings controls_;
  float physicsAccumulator_ = 0.0f;
  Store* store_ = nullptr;
  TypeRegistry types_;
  std::unique_ptr<Scene> templates_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::string> buildList_;
  SceneLoader loader_;
  std::optional<std::variant<std::string, int>> pendingLoad_;
  struct Posted {
    std::string what;
    std::function<void()> action;
  };
  std::vector<Posted> posted_;
  bool quitRequested_ = false;
  Device device_;
  bool inInput_ = false;
  FrameTap* tap_ = nullptr;
  std::size_t stopped_ = 0;
};

}  // namespace bs
