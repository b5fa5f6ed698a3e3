#include "platform/engine.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/input/input.h"
#include "platform/render/pointer.h"

namespace bs {

namespace {
Engine* gCurrent = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 8;  // a long frame is not worth a spiral of catching up
}  // namespace

Engine::Engine() : templates_(std::make_unique<Scene>(*this, "templates", -1, false)) { gCurrent = this; }

Engine::~Engine() {
  // Both scenes are destroyed while gCurrent still points here, so code that runs during their
  // teardown can still reach this engine.
  scene_.reset();
  templates_.reset();
  if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::current() {
  if (!gCurrent) throwMissing("a running engine");
  return *gCurrent;
}

Store& Engine::store() {
  if (!store_) throwMissing("the settings store");
  return *store_;
}

int Engine::buildIndexOf(std::string_view name) const {
  auto it = std::find(buildList_.begin(), buildList_.end(), name);
  return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

// There is one pending slot: a later request, by name or by index, replaces an earlier one.
void Engine::requestLoad(std::string name) { pendingLoad_ = std::move(name); }
void Engine::requestLoad(int buildIndex) { pendingLoad_ = buildIndex; }

Scene& Engine::setScene(std::unique_ptr<Scene> scene) {
  scene_.reset();  // the old scene's components and their pending calls go first
  scene_ = std::move(scene);
  if (tap_) tap_->sceneStarting(*scene_);
  scene_->activate();
  // A loaded scene is shown next as it stands now, at the end of a frame or before the first: its components start
  // here, so that its first picture is the scene as they set it up rather than its defaults.
  scene_->runStarts();
  return *scene_;
}

Scene& Engine::newScene(std::string name, int buildIndex) {
  return setScene(std::make_unique<Scene>(*this, std::move(name), buildIndex));
}

bool Engine::loadNow(const std::string& name) {
  int index = buildIndexOf(name);
  if (index < 0) {
    log().write(fmt::format("error: scene \"{}\" is not in the build list", name));
    return false;
  }
  if (!loader_) {
    log().write(fmt::format("error: no scene loader to load \"{}\"", name));
    return false;
  }
  // The next scene is built while the old one still exists; only a successful build reaches
  // setScene, which destroys the old one.
  std::unique_ptr<Scene> next = loader_(*this, name, index);
  if (!next) return false;
  setScene(std::move(next));
  return true;
}

void Engine::applyPendingLoad() {
  auto request = std::move(*pendingLoad_);
  // Cleared before the load, so a request made while the new scene activates is kept for the end
  // of the next frame.
  pendingLoad_.reset();
  std::string name;
  if (auto* index = std::get_if<int>(&request)) {
    if (*index < 0 || *index >= static_cast<int>(buildList_.size())) {
      log().write(fmt::format("error: no scene at build index {}", *index));
      return;
    }
    name = buildList_[static_cast<std::size_t>(*index)];
  } else {
    name = std::get<std::string>(request);
  }
  loadNow(name);
}

void Engine::post(std::string what, std::function<void()> action) { posted_.push_back({std::move(what), std::move(action)}); }

void Engine::reportStopped(const Component& component, std::string_view callback, std::string_view what) {
  ++stopped_;
  log().write(fmt::format("error: {} on {}: {} stopped: {}", component.typeName(), component.gameObject().path(),
                          callback, what));
}

void Engine::callHandler(Component& target, const MethodInfo& method, int32_t arg) {
  if (admitInput(target, &method, arg)) guard(target, method.name, [&] { method.call(target, arg); });
}

void Engine::roundInput() {
  PlayerInput& in = input();
  in.move = seam::rounded(in.move, seam::kWalkPerDeflection);
  // What rounding leaves of a turn goes into the next frame's while the view keeps turning, so that a slow, steady
  // drag turns the view as far as it asked.
  Vec2 wanted{in.look.x == 0 ? 0 : in.look.x + lookLeft_.x, in.look.y == 0 ? 0 : in.look.y + lookLeft_.y};
  // Suppose the unit were 0.1 degrees and each frame asked for 0.04: the wanted turns are 0.04,
  // 0.08 and 0.02, which round to 0, 0.1 and 0. An axis with no input this frame wants 0, which
  // also drops its remainder.
  in.look = seam::rounded(wanted, seam::kLookPerDegree);
  lookLeft_ = wanted - in.look;
  pointerPosition() = seam::rounded(pointerPosition(), seam::kPointerPerPicture);
}

void Engine::frame(float dt) {
  uint32_t micros = frameTime_.next(dt);
  // The tap may replace the frame time, so the clock advances only after it has answered.
  if (tap_) micros = tap_->frameStarting(micros);
  clock_.advance(seam::secondsOf(micros));

  // 1. Input.
  std::vector<Posted> posted;
  // Swapping empties the queue first: an action posted by one of these runs next frame and cannot
  // disturb the loop.
  posted.swap(posted_);
  // While this is set, admitInput asks the tap about each action. It stays set through the
  // rounding, so inputTaken sees the final values.
  inInput_ = true;
  for (Posted& p : posted) {
    try {
      p.action();
    } catch (const MissingError& e) {
      ++stopped_;
      log().write(fmt::format("error: {} stopped: {}", p.what, e.what()));
    }
  }
  roundInput();
  if (tap_) tap_->inputTaken();
  inInput_ = false;

  if (Scene* s = scene_.get()) {
    // 2. Start.
    s->runStarts();
    // 3. Physics, in fixed steps of scaled time.
    if (PhysicsScene* physics = s->physics()) {
      physicsAccumulator_ += clock_.deltaTime;
      int steps = 0;
      // With a fixed step of 0.02 s and 0.05 s run up, two steps run and about 0.01 s waits for
      // the next frame.
      while (physicsAccumulator_ >= clock_.fixedDeltaTime && steps < kMaxPhysicsStepsPerFrame) {
        physics->step(clock_.fixedDeltaTime);
        physicsAccumulator_ -= clock_.fixedDeltaTime;
        ++steps;
      }
      // At the limit, at most one step's worth is carried over. With 0.5 s run up and steps of
      // 0.02 s, eight steps use 0.16 s, and the remaining 0.34 s is cut to 0.02 s.
      if (steps == kMaxPhysicsStepsPerFrame) physicsAccumulator_ = std::min(physicsAccumulator_, clock_.fixedDeltaTime);
      s->runStarts();
    }
    // 4. Update.
    s->runUpdates();
    // 5. Scheduler.
    s->runScheduler(clock_.time);
    // 6. End of frame.
    s->endOfFrame(clock_.time);
  }
  // Done after the last use of the old scene's pointer, since loading destroys that scene. It also
  // runs when there is no scene yet.
  if (pendingLoad_) applyPendingLoad();
  if (tap_) tap_->frameEnded();
}

}  // namespace bs
