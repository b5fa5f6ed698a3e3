/*
 * Runs scene objects from creation to freeing. An attached component joins its class list and, if
 * it has a per-frame step, the updater list; it awakes once its object is active in a running
 * scene that is not building, then queues for runStarts(). Destruction only marks, and
 * endOfFrame() unhooks and frees the marked trees, so the raw pointers in the lists hold through
 * the phases before it. Lists and object table are tied together by stored indices, which have to
 * be renewed whenever entries move.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/engine.h"

namespace bs {

Scene::Scene(Engine& engine, std::string name, int buildIndex, bool running)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex), running_(running) {}

Scene::~Scene() {
  // Components go before the physics they may be registered with.
  updaters_.clear();
  startQueue_.clear();
  roots_.clear();
  objects_.clear();
  physics_.reset();
}

GameObject& Scene::create(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& object = *owned;
  object.slot_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent)
    object.transform_.linkUnder(*parent);
  else
    roots_.push_back(&object);
  return object;
}

void Scene::adopt(GameObject& object, GameObject* parent) {
  // Reads the parent the object has now, so this has to run before the transform is linked to the
  // new one.
  bool wasRoot = object.transform_.parentObject() == nullptr;
  if (wasRoot && parent) roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
  if (!wasRoot && !parent) roots_.push_back(&object);
}

Ref<GameObject> Scene::find(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // For "/Canvas/Loading" the leading slash is gone by now, so slash is 6, the root name is
  // "Canvas" and the rest is "Loading". Roots may share a name: when one lacks the rest of the
  // path, the loop tries the next.
  std::size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (GameObject* root : roots_)
    if (root->name() == rootName) {
      if (slash == std::string_view::npos) return Ref<GameObject>(root);
      if (auto found = root->transform().find(path.substr(slash + 1))) return found;
    }
  return {};
}

// ---- components joining and waking --------------------------------------------------------------------------

void Scene::onAttached(Component& c) {
  // Listing happens even when the component cannot awake yet; onBecameActive() later awakes those
  // passed over here.
  joinClassList(c);
  if (c.type_->hasUpdate) {
    c.updaterSlot_ = updaters_.size();
    updaters_.push_back(&c);
  }
  if (!running_ || building_ || !c.object_->activeInHierarchy()) return;
  // Set before the call, so that a deactivation and reactivation from inside awake() does not
  // awake it a second time.
  c.awoken_ = true;
  engine_->guard(c, "awake", [&] { c.awake(); });
  queueStart(c);
}

void Scene::queueStart(Component& c) {
  // The two flags keep a component in the queue at most once and out of it after its start.
  if (!running_ || building_ || c.started_ || c.queuedForStart_) return;
  c.queuedForStart_ = true;
  startQueue_.push_back(&c);
}

void Scene::onBecameActive(GameObject& object) {
  if (!running_ || building_) return;
  for (const auto& c : object.components_) {
    if (!c->awoken_) {
      c->awoken_ = true;
      engine_->guard(*c, "awake", [&] { c->awake(); });
    }
    if (c->enabled_) queueStart(*c);
  }
}

void Scene::wakeTree(GameObject& root) {
  // An inactive object hides its whole subtree, which awakes when setActive() reaches it. Parents
  // awake before their children.
  if (!root.activeInHierarchy()) return;
  onBecameActive(root);
  for (GameObject* child : root.transform().children()) wakeTree(*child);
}

void Scene::activate() {
  building_ = false;
  if (!running_) return;
  // Walks a copy, since an awake() may create or reparent roots and so change roots_ during the
  // loop.
  std::vector<GameObject*> roots = roots_;
  for (GameObject* root : roots) wakeTree(*root);
}

// ---- spawning ----------------------------------------------------------------------------------------------

namespace {

// Originals and their copies, sorted by original once the tree is copied.
class CopyMap {
 public:
  void add(const Object* from, Object* to) { pairs_.emplace_back(from, to); }
  void reserve(std::size_t n) {
    pairs_.reserve(n);
    components.reserve(n);
  }
  // find() searches by halves, so it gives right answers only after this sort, and add() must not
  // follow it.
  void seal() { std::sort(pairs_.begin(), pairs_.end()); }
  Object* find(const Object* from) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), std::pair<const Object*, Object*>(from, nullptr));
    return it != pairs_.end() && it->first == from ? it->second : nullptr;
  }
  std::vector<Component*> components;  // the copies, in copy order

 private:
  std::vector<std::pair<const Object*, Object*>> pairs_;
};

// Copies parent before children and records each pair. The caller must have set building_, or
// attach() would awake components whose references still point into the source tree.
GameObject& copyTree(Scene& into, const GameObject& source, GameObject* parent, CopyMap& copies) {
  GameObject& copy = into.create(source.name(), parent);
  copy.reserve(source.components().size(), source.transform().children().size());
  copies.add(&source, &copy);
  copy.setTag(source.tag());
  copy.setLayer(source.layer());
  copy.setActive(source.activeSelf());
  copy.transform().setLocalPosition(source.transform().localPosition());
  copy.transform().setLocalRotation(source.transform().localRotation());
  copy.transform().setLocalScale(source.transform().localScale());
  for (const auto& c : source.components()) {
    if (!c->type().clone) throwMissing("a copy of component " + c->typeName() + ", which cannot be copied");
    Component& cc = copy.attach(c->type().clone(*c), &c->type());
    copies.add(c.get(), &cc);
    copies.components.push_back(&cc);
  }
  for (GameObject* child : source.transform().children()) copyTree(into, *child, &copy, copies);
  return copy;
}

// Point a copied reference at the copy of its target when the target was copied too.
void remap(const FieldType& type, void* field, const CopyMap& copies) {
  switch (type.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      // A target outside the copied tree has no entry in the map, so the reference is left as the
      // clone made it.
      if (Object* target = type.read(field))
        if (Object* copy = copies.find(target)) type.assign(field, copy);
      break;
    case FieldKind::Handler: {
      auto* binding = static_cast<HandlerBinding*>(field);
      if (Object* copy = copies.find(binding->target.get()))
        binding->target = Ref<Component>(dynamic_cast<Component*>(copy));
      break;
    }
    case FieldKind::Array:
      // Only elements that can hold a reference are visited; arrays of other kinds are skipped
      // whole. Nested arrays recurse.
      if (type.element->kind == FieldKind::ObjectRef || type.element->kind == FieldKind::ComponentRef ||
          type.element->kind == FieldKind::Handler || type.element->kind == FieldKind::Array)
        for (std::size_t i = 0, n = type.size(field); i < n; ++i) remap(*type.element, type.at(field, i), copies);
      break;
    default:
      break;
  }
}

}  // namespace

GameObject& Scene::instantiate(const GameObject& source, Vec3 position, Quat rotation) {
  CopyMap copies;
  copies.reserve(64);
  // Holds back every awake until references and pose are final. The old value is put back rather
  // than false: inside a loader's build the copy stays asleep until activate().
  bool wasBuilding = std::exchange(building_, true);
  GameObject& root = copyTree(*this, source, nullptr, copies);
  // All originals must be recorded before remapping, because a component may refer to an object
  // copied after it.
  copies.seal();
  for (Component* component : copies.components) {
    for (const FieldInfo& f : component->type().fields) remap(*f.type, f.address(*component), copies);
  }
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  building_ = wasBuilding;
  if (!building_) wakeTree(root);
  return root;
}

// ---- destruction --------------------------------------------------------------------------------------------

void Scene::destroy(GameObject& object, float delay) {
  // The marks and table slots belong to the owning scene, so the call is passed on to it.
  if (&object.scene() != this) return object.scene().destroy(object, delay);
  if (delay > 0.0f) {
    // Keeps a handle because the object may be gone by then. At time 10 with a delay of 2.5 the
    // entry is due at 12.5; the sequence number keeps equal times in request order.
    delayedDestroys_.push({engine_->clock().time + delay, destroySeq_++, object.handle()});
    return;
  }
  if (object.destroyed_) return;
  markTree(object);
  marked_.push_back(&object);
}

void Scene::markTree(GameObject& object) {
  // The flag keeps an object from entering dying_ twice, for example when a child is destroyed
  // first and its parent later in the frame. The walk still goes on below a marked object.
  if (!object.destroyed_) {
    object.destroyed_ = true;
    dying_.push_back(&object);
  }
  for (GameObject* child : object.transform().children()) markTree(*child);
}

// The cost of a removal follows what goes, not the size of the scene: a frame can remove a few projectiles from
// among thousands of objects.
void Scene::removeMarked() {
  if (marked_.empty()) return;
  // Unhooking comes before freeing, since it reads the components and their stored slots.
  for (const GameObject* object : dying_) {
    dropUpdaters(*object);
    for (const auto& c : object->components_) leaveClassList(*c);
  }
  // Compacts only when at least half the entries are holes: 5 of 10 does it, 4 of 10 does not. The
  // survivors keep their order and get new slots, which dropUpdaters() indexes by.
  if (updaterHoles_ > 0 && updaterHoles_ * 2 >= updaters_.size()) {
    updaters_.erase(std::remove(updaters_.begin(), updaters_.end(), nullptr), updaters_.end());
    for (std::size_t i = 0; i < updaters_.size(); ++i) updaters_[i]->updaterSlot_ = i;
    updaterHoles_ = 0;
  }
  auto gone = [](const Component* c) { return c->object_->destroyed_; };
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), gone), startQueue_.end());
  std::vector<GameObject*> marked;
  marked.swap(marked_);
  for (GameObject* top : marked) {
    GameObject* parent = top->transform_.parentObject();
    // A dying parent takes its child list with it, so only a surviving parent needs the entry
    // removed.
    if (parent && !parent->destroyed_) {
      auto& siblings = parent->transform_.children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), top), siblings.end());
    }
  }
  // One pass over the roots for all of them: a frame can remove hundreds of projectiles.
  roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [](const GameObject* r) { return r->destroyed_; }),
               roots_.end());
  freeDying();
}

void Scene::dropUpdaters(const GameObject& object) {
  for (const auto& c : object.components_) {
    if (!c->type_->hasUpdate) continue;
    // Leaves a hole instead of erasing, so the slots of the other updaters stay right;
    // runUpdates() skips nulls.
    updaters_[c->updaterSlot_] = nullptr;
    ++updaterHoles_;
  }
}

// Frees every marked object, swapping the last one of the table into each hole, hole by hole from the lowest: the
// table ends in the same order, and the objects go in the same order, as a walk over the whole table would give.
void Scene::freeDying() {
  std::vector<std::size_t> holes;
  holes.reserve(dying_.size());
  for (const GameObject* object : dying_) holes.push_back(object->slot_);
  dying_.clear();
  std::sort(holes.begin(), holes.end());
  if (!holes.empty()) ++tableOrder_;  // the lists by class are put in the new order when next asked for
  for (std::size_t i : holes) {
    // The entry swapped in may be marked too, hence the loop. With A, B, C, D and B and D marked,
    // hole 1 first takes D, then C, leaving A, C; hole 3 is now past the end. If the hole is the
    // last entry, it moves onto itself and pop_back() frees it.
    while (i < objects_.size() && objects_[i]->destroyed_) {
      objects_[i] = std::move(objects_.back());
      objects_[i]->slot_ = i;
      objects_.pop_back();
    }
  }
}

// ---- the lists by class -----------------------------------------------------------------------------------

bool Scene::beforeInTable(const Component* a, const Component* b) {
  std::size_t sa = a->object_->slot_, sb = b->object_->slot_;
  return sa != sb ? sa < sb : a->placeOnObject_ < b->placeOnObject_;
}

void Scene::joinClassList(Component& c) {
  if (c.classId_ >= classes_.size()) classes_.resize(c.classId_ + 1);
  ClassList& list = classes_[c.classId_];
  // The list stays ordered only while newcomers belong after its last item.
  if (!list.items.empty() && !beforeInTable(list.items.back(), &c)) list.ordered = false;
  c.classSlot_ = list.items.size();
  list.items.push_back(&c);
}

void Scene::leaveClassList(Component& c) {
  ClassList& list = classes_[c.classId_];
  Component* last = list.items.back();
  // The last item fills the gap: removing b from a, b, c, d gives a, d, c and moves d to slot 1.
  // Order survives only if the one leaving was last.
  list.items[c.classSlot_] = last;
  last->classSlot_ = c.classSlot_;
  list.items.pop_back();
  if (last != &c) list.ordered = false;
}

void Scene::inTableOrder(uint32_t classId) const {
  ClassList& list = classes_[classId];
  // Raising tableOrder_ once outdates all the lists without touching them; each is sorted again
  // only when asked for.
  if (list.ordered && list.orderedAt == tableOrder_) return;
  std::sort(list.items.begin(), list.items.end(), beforeInTable);
  for (std::size_t i = 0; i < list.items.size(); ++i) list.items[i]->classSlot_ = i;
  list.ordered = true;
  list.orderedAt = tableOrder_;
}

void Scene::sortInTableOrder(std::vector<Component*>& components) {
  std::sort(components.begin(), components.end(), beforeInTable);
}

// ---- the frame's phases --------------------------------------------------------------------------------------

void Scene::runStarts() {
  while (!startQueue_.empty()) {
    std::vector<Component*> due;
    // Swapped out because start() may queue more components; those run in the next round of the
    // same phase.
    due.swap(startQueue_);
    for (Component* c : due) {
      // Cleared before the checks, so a component skipped as disabled or inactive can be queued
      // again later.
      c->queuedForStart_ = false;
      if (c->started_ || !c->enabled_ || !c->object_->activeInHierarchy() || c->object_->destroyed_) continue;
      c->started_ = true;
      c->refreshStepping();
      engine_->guard(*c, "start", [&] { c->start(); });
    }
  }
}

void Scene::runUpdates() {
  // Removal happens only at the end of the frame, so walking up to the size at the start is a snapshot:
  // components added during the pass wait for the next frame.
  const std::size_t n = updaters_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Read by index each time, as an update() may attach components and make the vector
    // reallocate.
    Component* c = updaters_[i];
    if (!c || !c->stepping_) continue;
    try {
      c->update();
    } catch (const MissingError& e) {
      // A MissingError ends this component's update only; the loop goes on with the next.
      engine_->reportStopped(*c, "update", e.what());
    }
  }
}

void Scene::runScheduler(double now) {
  while (!delayedDestroys_.empty() && delayedDestroys_.top().due <= now) {
    HandleId id = delayedDestroys_.top().object;
    delayedDestroys_.pop();
    // The lookup gives null if the object was destroyed in the meantime. Only destroy() fills this
    // queue, so the handle names a GameObject and the cast holds. With no delay, the call marks it
    // at once, before the scheduled calls below run.
    if (auto* object = static_cast<GameObject*>(gHandles.lookup(id))) destroy(*object);
  }
  scheduler_.run(now, *engine_);
}

void Scene::endOfFrame(double) { removeMarked(); }

}  // namespace bs
