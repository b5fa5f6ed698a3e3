#pragma once
// Generation-checked handles. Every scene object and component is an Object with a slot in one table; a Ref<T>
// holds the slot and its generation, so a handle to a destroyed object reads empty instead of dangling.
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/error.h"

namespace bs {

struct HandleId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  friend constexpr bool operator==(HandleId, HandleId) = default;
};

class Object;

class HandleTable {
 public:
  HandleId acquire(Object* object);
  void release(HandleId id);
  Object* lookup(HandleId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  std::size_t liveCount() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

inline HandleTable gHandles;

// Base of everything a handle can name. A copy gets a handle of its own.
class Object {
 public:
  Object() : handle_(gHandles.acquire(this)) {}
  Object(const Object&) : handle_(gHandles.acquire(this)) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { gHandles.release(handle_); }
  HandleId handle() const { return handle_; }

 private:
  HandleId handle_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? object->handle() : HandleId{}) {}
  Ref(T& object) : id_(object.handle()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  // The object, or nullptr when it is gone or was never set.
  T* get() const { return static_cast<T*>(gHandles.lookup(id_)); }
  bool alive() const { return get() != nullptr; }
  // Set once, and its object destroyed since; a handle that was never set is empty but not gone.
  bool gone() const { return id_.generation != 0 && !alive(); }
  explicit operator bool() const { return alive(); }

  // Touching an empty handle ends the current callback (see MissingError).
  T* operator->() const { return require(); }
  T& operator*() const { return *require(); }
  T* require() const {
    T* p = get();
    if (!p) throwMissing("empty reference to " + demangle(typeid(T).name()));
    return p;
  }

  template <class U>
  Ref<U> as() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }
  HandleId id() const { return id_; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

 private:
  HandleId id_;
};

}  // namespace bs
