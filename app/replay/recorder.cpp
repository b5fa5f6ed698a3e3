/*
 * Builds a replay of each mission run out of the engine's frame callbacks. Time, presses and input
 * of the running frame gather in one shared frame_, and the end of the frame adds it to the runs
 * under way. Two runs can overlap: the first frame of a new mission is also the last frame of the
 * run before it.
 */
#include "app/replay/recorder.h"

#include <algorithm>

#include "app/game_version.h"
#include "flow/progress_keys.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/pointer.h"

namespace bs::replay {

struct Recorder::Run {
  Run(Engine& engine, Scene& scene) : watch(engine, scene) {}
  Replay replay;  // everything but the frames
  FrameWriter frames;
  RunWatch watch;
  bool fresh = true;  // started at the end of this frame: its frames begin with the next
  bool left = false;  // the frame that just ended loaded the next screen
};

Recorder::Recorder(Engine& engine, std::string ads, Sink sink)
    : engine_(engine), ads_(std::move(ads)), sink_(std::move(sink)) {
  engine_.setTap(this);
}

Recorder::~Recorder() {
  // Runs still open go to the sink while the engine and the sink can still be used.
  finishAll();
  if (engine_.tap() == this) engine_.setTap(nullptr);
}

void Recorder::finishAll() {
  for (auto& run : runs_) finish(*run);
  runs_.clear();
}

uint32_t Recorder::frameStarting(uint32_t micros) {
  frame_.micros = micros;
  // Presses are appended one by one, so last frame's must go; the input fields are simply
  // overwritten.
  frame_.actions.clear();
  return micros;
}

bool Recorder::inputAction(Component& target, const MethodInfo* method, int32_t arg) {
  if (runs_.empty()) return true;
  const GameObject& object = target.gameObject();
  const auto& components = object.components();
  // A component is recorded by its place in the object's list, which is how the player finds it
  // again.
  auto at = std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == &target; });
  frame_.actions.push_back({static_cast<uint32_t>(object.slot()), static_cast<uint32_t>(at - components.begin()),
                            method ? method->name : std::string(), arg});
  return true;
}

void Recorder::inputTaken() {
  if (runs_.empty()) return;
  const PlayerInput& in = input();
  // The engine has rounded them to whole units already: these are exact.
  frame_.move = seam::toUnits(in.move, seam::kWalkPerDeflection);
  frame_.look = seam::toUnits(in.look, seam::kLookPerDegree);
  frame_.jump = in.jump;
  frame_.pointer = seam::toUnits(pointerPosition(), seam::kPointerPerPicture);
  frame_.aspect = drawnAspect();
}

void Recorder::sceneStarting(Scene& scene) {
  int mission = keys::missionOf(scene.name(), engine_.store().readInt(keys::kLevelNumber));
  // Mission 0 means a scene that is no mission, such as a menu, and starts no run.
  if (mission == 0) return;
  auto run = std::make_unique<Run>(engine_, scene);
  run->replay.version = gameVersion();
  run->replay.mission = mission;
  run->replay.start = takeStart(engine_, scene, ads_);
  runs_.push_back(std::move(run));
}

void Recorder::frameEnded() {
  for (std::size_t i = 0; i < runs_.size();) {
    Run& run = *runs_[i];
    if (run.fresh) {
      run.fresh = false;
      ++i;
      continue;
    }
    // Read before afterFrame() renews it: if frame 100 loads the next screen, left turns true
    // there, and frame 101 is added as the last one.
    bool last = run.left;
    run.left = run.watch.afterFrame();
    // Counts this frame too: the first checksum falls on the frame at index kChecksumEvery - 1.
    bool checked = (run.frames.frames() + 1) % kChecksumEvery == 0;
    if (checked) frame_.checksum = run.watch.checksum();
    run.frames.add(frame_);
    // The next run in the loop shares frame_ but has its own count and its own checksum.
    frame_.checksum.reset();
    if (!last) {
      ++i;
      continue;
    }
    finish(run);
    // The next run moves into place i, so i stays.
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void Recorder::finish(Run& run) {
  run.replay.outcome = run.watch.outcome(run.replay.start);
  const std::string& frames = run.frames.finish();
  // run.replay holds no frames of its own, so the finished stream and its count are passed beside
  // it.
  if (sink_) sink_(run.replay, encode(run.replay, frames, run.frames.frames()));
}

}  // namespace bs::replay
