/*
 * Forwards a component's calls to its object's scene and engine, and owns its routines until they
 * finish or are stopped. Most methods read object_ or type_, which start null, so the component
 * must be attached to an object first. A routine is tracked by serial: startRoutine stores its
 * handle and runs it, WaitSeconds gives the serial to the scheduler, and resumeRoutine looks it up
 * afresh, so a wake for a stopped routine finds nothing.
 */
#include "platform/scene/component.h"

#include <algorithm>

#include "platform/engine.h"

namespace bs {

// A copy (a spawned clone) takes the designer's values and the enabled flag, never the original's place in
// the engine: it has not started and owns no routines.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
  for (RoutineSlot& r : routines_) r.handle.destroy();
}

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::typeName() const { return type_->name; }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }
Clock& Component::time() const { return engine().clock(); }
Store& Component::store() const { return engine().store(); }
void Component::log(std::string_view line) const { bs::log().write(line, LogLevel::Debug); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::refreshStepping() { stepping_ = enabled_ && started_ && object_->activeInHierarchy(); }

// Enabling a component that has not started leaves stepping_ false and only queues its start; on
// an inactive object not even that happens here.
void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  refreshStepping();
  if (enabled && !started_ && object_->activeInHierarchy()) scene().queueStart(*this);
}

// The scheduler takes an absolute time: at clock time 10, a delay of 2 is due at 12.
void Component::invoke(std::string_view method, float delay) {
  if (const MethodInfo* m = type_->method(method)) scene().scheduler().call(*this, *m, time().time + delay);
}

void Component::invokeRepeating(std::string_view method, float delay, float period) {
  if (const MethodInfo* m = type_->method(method))
    scene().scheduler().call(*this, *m, time().time + delay, period);
}

void Component::cancelInvoke(std::string_view method) { scene().scheduler().cancel(*this, method); }
void Component::cancelInvoke() { scene().scheduler().cancelAll(*this); }
bool Component::isInvoking(std::string_view method) const { return scene().scheduler().pending(*this, method); }

void Component::startRoutine(Routine routine) {
  // One counter serves all components and never reuses a serial, so a late wake cannot reach a
  // newer routine.
  static uint64_t nextSerial = 1;
  Routine::Handle h = routine.release();
  if (!h) return;
  uint64_t serial = nextSerial++;
  h.promise().owner = this;
  h.promise().serial = serial;
  routines_.push_back({h, serial});
  resumeRoutine(serial);  // runs at once up to its first wait
}

void Component::resumeRoutine(uint64_t serial) {
  auto owned = [&] {
    return std::find_if(routines_.begin(), routines_.end(), [&](const RoutineSlot& r) { return r.serial == serial; });
  };
  auto it = owned();
  if (it == routines_.end()) return;  // stopped meanwhile
  // Copied out because the resumed code may start or stop routines, which changes routines_ and
  // invalidates the iterator.
  Routine::Handle h = it->handle;
  h.promise().running = true;
  h.resume();
  h.promise().running = false;
  if (owned() == routines_.end()) {  // it stopped itself while it ran
    h.destroy();
    return;
  }
  if (!h.done()) return;
  // Taken before the drop, which destroys the promise holding it, then rethrown inside the guard
  // once the slot is gone.
  std::exception_ptr error = h.promise().error;
  dropFinishedRoutine(serial);
  if (error) engine().guard(*this, "routine", [&] { std::rethrow_exception(error); });
}

void Component::dropFinishedRoutine(uint64_t serial) {
  auto it = std::find_if(routines_.begin(), routines_.end(), [&](const RoutineSlot& r) { return r.serial == serial; });
  if (it == routines_.end()) return;
  it->handle.destroy();
  routines_.erase(it);
}

void Component::stopAllRoutines() {
  std::vector<RoutineSlot> stopping;
  // Emptying routines_ first makes the second look-up in resumeRoutine fail, which is how a
  // routine that stopped itself gets its handle destroyed there.
  stopping.swap(routines_);
  for (RoutineSlot& r : stopping)
    if (!r.handle.promise().running) r.handle.destroy();  // a running one is destroyed once it yields
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  Component& owner = *h.promise().owner;
  owner.scene().scheduler().wake(owner, h.promise().serial, owner.time().time + delay);
}

GameObject& Component::spawn(const Prefab& prefab, Vec3 position, Quat rotation) const {
  return scene().instantiate(prefab.root(), position, rotation);
}

void Component::destroy(GameObject& object, float delay) const { object.scene().destroy(object, delay); }
void Component::destroy(const Ref<GameObject>& object, float delay) const { destroy(*object, delay); }

void Component::loadScene(std::string_view name) const { engine().requestLoad(std::string(name)); }
void Component::loadScene(int buildIndex) const { engine().requestLoad(buildIndex); }

}  // namespace bs
