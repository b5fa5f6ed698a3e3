#pragma once
// The base of every behaviour. The engine calls awake once when the object is first active in a running scene,
// start once before the first per-frame step (the first time the component is enabled in an active object),
// update every frame while enabled and active, and the physics callbacks after each physics step (trigger entries
// also while disabled). Every call is guarded: a MissingError ends that call, is logged, and the game carries on.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/class_id.h"
#include "platform/scene/array.h"
#include "platform/scene/events.h"
#include "platform/scene/fwd.h"
#include "platform/scene/handle.h"
#include "platform/time/routine.h"

namespace bs {

class Store;
struct Clock;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  virtual void onControllerColliderHit(const ControllerHit& /*hit*/) {}

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  const TypeInfo& type() const { return *type_; }
  const std::string& typeName() const;
  template <class T>
  Ref<T> get() const;  // first component of type T on the same object
  // Whether this is a T (or derived from it), without a dynamic cast once its class has been asked about.
  template <class T>
  bool is() const {
    return isA<T>(*this, classId_);
  }

  // Engine services.
  Engine& engine() const;
  Scene& scene() const;
  Clock& time() const;
  Store& store() const;
  void log(std::string_view line) const;

  // Delayed and repeating calls of this component's own named methods, in scaled game seconds.
  // A name the component does not have does nothing.
  void invoke(std::string_view method, float delay);
  void invokeRepeating(std::string_view method, float delay, float period);
  void cancelInvoke(std::string_view method);
  void cancelInvoke();
  bool isInvoking(std::string_view method) const;

  void startRoutine(Routine routine);
  void stopAllRoutines();

  // Spawning and destruction. A spawned copy starts after the spawning code returns; destruction takes effect at
  // the end of the frame, or after a delay of scaled game time.
  GameObject& spawn(const Prefab& prefab, Vec3 position, Quat rotation) const;
  void destroy(GameObject& object, float delay = 0.0f) const;
  void destroy(const Ref<GameObject>& object, float delay = 0.0f) const;

  // Scene loads take effect after the current callback's frame ends.
  void loadScene(std::string_view name) const;
  void loadScene(int buildIndex) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  friend struct WaitSeconds;
  friend class Scheduler;

  struct RoutineSlot {
    Routine::Handle handle;
    uint64_t serial;
  };
  void resumeRoutine(uint64_t serial);
  void dropFinishedRoutine(uint64_t serial);

  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  bool awoken_ = false;
  bool queuedForStart_ = false;
  // enabled, started and active in the hierarchy: the one flag the per-frame pass reads.
  bool stepping_ = false;
  std::size_t updaterSlot_ = 0;  // index in the scene's per-frame list, for a type that steps
  uint32_t classId_ = 0;         // its exact class's number (classIdOf)
  uint32_t placeOnObject_ = 0;   // its index among its object's components
  std::size_t classSlot_ = 0;    // index in the scene's list of its class
  void refreshStepping();
  std::vector<RoutineSlot> routines_;
};

}  // namespace bs

