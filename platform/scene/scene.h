#pragma once
// A scene: the unit of lifetime. It owns its objects, their components and its scheduler; unloading it takes
// all of them, pending calls included.
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/time/scheduler.h"

namespace bs {

// What a scene's physics does each fixed step; the collision module provides it.
class PhysicsScene {
 public:
  virtual ~PhysicsScene() = default;
  virtual void step(float dt) = 0;
};

class Scene {
 public:
  // A scene that does not run (the template library) neither awakes nor starts its components.
  Scene(Engine& engine, std::string name, int buildIndex = -1, bool running = true);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Engine& engine() const { return *engine_; }
  bool running() const { return running_; }

  GameObject& create(std::string name, GameObject* parent = nullptr);
  // Deep copy of `source` (from any scene) placed at a world pose; references inside the copied tree point
  // at the copies. The copy awakes at once and starts before its first per-frame step.
  GameObject& instantiate(const GameObject& source, Vec3 position, Quat rotation);
  // Mark for destruction at the end of this frame, or after `delay` seconds of scaled game time.
  void destroy(GameObject& object, float delay = 0.0f);

  const std::vector<GameObject*>& roots() const { return roots_; }
  std::size_t objectCount() const { return objects_.size(); }
  // The object in table slot `slot` (GameObject::slot), or nullptr past the end.
  GameObject* objectAt(std::size_t slot) const { return slot < objects_.size() ? objects_[slot].get() : nullptr; }
  // "/Canvas/Loading": a root by name, then children by name. Empty handle if nothing is there.
  Ref<GameObject> find(std::string_view path) const;
  template <class F>
  void forEachObject(F&& f) const {
    for (const auto& o : objects_) f(*o);
  }
  // Every component of class T (or derived from it), in the order a walk over the table would meet them (by
  // object, then by place on the object), over a snapshot. No object is walked: the scene keeps a list per class
  // as components join and objects go.
  template <class T, class F>
  void forEachComponent(F&& f) const {
    for (Component* c : componentsOf<T>()) f(static_cast<T&>(*c));
  }
  // The first of them that `accept` takes, or nullptr.
  template <class T, class P>
  T* firstComponent(P&& accept) const {
    for (Component* c : componentsOf<T>())
      if (accept(static_cast<T&>(*c))) return static_cast<T*>(c);
    return nullptr;
  }

  Scheduler& scheduler() { return scheduler_; }
  PhysicsScene* physics() const { return physics_.get(); }
  void setPhysics(std::unique_ptr<PhysicsScene> physics) { physics_ = std::move(physics); }

  // While a loader builds the scene, nothing awakes; activate() then awakes and queues everything at once.
  void beginBuild() { building_ = true; }
  void activate();

  // The frame's phases, driven by the engine.
  void runStarts();
  void runUpdates();
  void runScheduler(double now);
  void endOfFrame(double now);

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  void adopt(GameObject& object, GameObject* parent);
  void onAttached(Component& component);
  void onBecameActive(GameObject& object);
  void wakeTree(GameObject& root);
  void queueStart(Component& component);
  void markTree(GameObject& object);
  void removeMarked();
  void dropUpdaters(const GameObject& object);
  void freeDying();
  template <class T>
  std::vector<Component*> componentsOf() const {
    std::vector<Component*> found;
    std::size_t lists = 0;
    for (uint32_t id = 0; id < classes_.size(); ++id) {
      const ClassList& list = classes_[id];
      if (list.items.empty() || !isA<T>(*list.items.front(), id)) continue;
      inTableOrder(id);
      found.insert(found.end(), list.items.begin(), list.items.end());
      ++lists;
    }
    if (lists > 1) sortInTableOrder(found);
    return found;
  }
  void joinClassList(Component& c);
  void leaveClassList(Component& c);
  void inTableOrder(uint32_t classId) const;
  static void sortInTableOrder(std::vector<Component*>& components);
  static bool beforeInTable(const Component* a, const Component* b);

  Engine* engine_;
  std::string name_;
  int buildIndex_;
  bool running_;
  bool building_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> updaters_;  // in the order they joined; a removed one leaves a hole until there are many
  std::size_t updaterHoles_ = 0;
  std::vector<Component*> startQueue_;
  std::vector<GameObject*> marked_;  // the objects destroy() was called on, for their parents
  std::vector<GameObject*> dying_;   // every object marked, each once
  struct DelayedDestroy {
    double due;
    uint64_t seq;
    HandleId object;
    bool operator>(const DelayedDestroy& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  std::priority_queue<DelayedDestroy, std::vector<DelayedDestroy>, std::greater<>> delayedDestroys_;
  uint64_t destroySeq_ = 0;
  Scheduler scheduler_;
  std::unique_ptr<PhysicsScene> physics_;
  // The components of each class (by class number), each list put in table order when next asked for.
  struct ClassList {
    std::vector<Component*> items;
    bool ordered = true;
    uint64_t orderedAt = 0;  // the table's order it was put in
  };
  mutable std::vector<ClassList> classes_;
  uint64_t tableOrder_ = 0;  // raised whenever objects change places in the table
};

}  // namespace bs
