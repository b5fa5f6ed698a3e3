#pragma once
// Every component type describes itself once, beside its class: its content name, its fields and its named
// methods. The content loader, the driver and delayed calls reach components only through this description.
//
//   static void describe(TypeBuilder<Level>& t) {
//     t.field("loading", &Level::loading);
//     t.method("level_start", &Level::level_start);
//   }
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/array.h"
#include "platform/scene/fwd.h"
#include "platform/scene/handle.h"
#include "platform/scene/prefab.h"

namespace bs {

enum class FieldKind {
  Bool, Int, Float, String, Vec2, Vec3, Quat, Color, ObjectRef, ComponentRef, Prefab, Handler, Array
};

// A button's binding to a public handler of a component, with an integer argument when the handler takes one.
struct HandlerBinding {
  Ref<Component> target;
  const MethodInfo* method = nullptr;
  int32_t argument = 0;
};

// How to read and write one kind of field without knowing its C++ type.
struct FieldType {
  FieldKind kind;
  std::string name;  // for messages: "int", "Ref<Text>", "Array<GameObject>"
  // References: pick what a path to `object` stands for here (the object itself, or its first component of the
  // referenced type), or nullptr if it has none; then store or read it.
  Object* (*pick)(GameObject& object) = nullptr;
  void (*assign)(void* field, Object* target) = nullptr;
  Object* (*read)(const void* field) = nullptr;
  // Arrays.
  const FieldType* element = nullptr;
  std::size_t (*size)(const void* array) = nullptr;
  void (*resize)(void* array, std::size_t n) = nullptr;
  void* (*at)(void* array, std::size_t i) = nullptr;
};

struct FieldInfo {
  std::string name;
  const FieldType* type;
  std::function<void*(Component&)> address;
};

struct MethodInfo {
  std::string name;
  bool takesInt;
  std::function<void(Component&, int32_t)> call;
};

struct TypeInfo {
  std::string name;  // the content name, e.g. "Finish12"
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  bool hasUpdate = true;

  const MethodInfo* method(std::string_view name) const;
  const FieldInfo* field(std::string_view name) const;
};

// ---- field types -------------------------------------------------------------------------------------------

template <class M>
struct FieldTraits;  // specialised below for every type a field may have

#define BS_PLAIN_FIELD(CppType, Kind, Name)              \
  template <>                                            \
  struct FieldTraits<CppType> {                          \
    static const FieldType& type() {                     \
      static const FieldType t{FieldKind::Kind, Name};   \
      return t;                                          \
    }                                                    \
  };
BS_PLAIN_FIELD(bool, Bool, "bool")
BS_PLAIN_FIELD(int32_t, Int, "int")
BS_PLAIN_FIELD(float, Float, "float")
BS_PLAIN_FIELD(std::string, String, "string")
BS_PLAIN_FIELD(Vec2, Vec2, "vector2")
BS_PLAIN_FIELD(Vec3, Vec3, "vector3")
BS_PLAIN_FIELD(Quat, Quat, "rotation")
BS_PLAIN_FIELD(Color, Color, "colour")
#undef BS_PLAIN_FIELD

std::string typeNameOf(const std::type_info& t);
Object* asObject(GameObject& object);
// The first component of `object` that `matches`, as an Object (nullptr if none).
Object* firstComponentWhere(GameObject& object, bool (*matches)(const Component*));
template <class C>
Object* firstComponent(GameObject& object) {
  return firstComponentWhere(object, [](const Component* c) { return dynamic_cast<const C*>(c) != nullptr; });
}

template <class T>
struct FieldTraits<Ref<T>> {
  static const FieldType& type() {
    static const FieldType t = [] {
      FieldType f{std::is_same_v<T, GameObject> ? FieldKind::ObjectRef : FieldKind::ComponentRef,
                  "Ref<" + typeNameOf(typeid(T)) + ">"};
      f.pick = [](GameObject& object) -> Object* {
        if constexpr (std::is_same_v<T, GameObject>) {
          return asObject(object);
        } else {
          return firstComponent<T>(object);
        }
      };
      f.assign = [](void* field, Object* target) { *static_cast<Ref<T>*>(field) = Ref<T>(dynamic_cast<T*>(target)); };
      f.read = [](const void* field) -> Object* { return static_cast<const Ref<T>*>(field)->get(); };
      return f;
    }();
    return t;
  }
};

template <>
struct FieldTraits<Prefab> {
  static const FieldType& type();
};

template <>
struct FieldTraits<HandlerBinding> {
  static const FieldType& type();
};

template <class E>
struct FieldTraits<Array<E>> {
  static const FieldType& type() {
    static const FieldType t = [] {
      const FieldType& element = FieldTraits<E>::type();
      FieldType f{FieldKind::Array, "Array<" + element.name + ">"};
      f.element = &element;
      f.size = [](const void* a) { return static_cast<const Array<E>*>(a)->items().size(); };
      f.resize = [](void* a, std::size_t n) { static_cast<Array<E>*>(a)->resize(n); };
      f.at = [](void* a, std::size_t i) -> void* { return &static_cast<Array<E>*>(a)->items()[i]; };
      return f;
    }();
    return t;
  }
};

// ---- building a type's description -------------------------------------------------------------------------

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& field(const char* name, M C::*member) {
    info_.fields.push_back({name, &FieldTraits<M>::type(), [member](Component& c) -> void* {
                              return &(static_cast<T&>(c).*member);
                            }});
    return *this;
  }

  template <class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& method(const char* name, void (C::*fn)()) {
    info_.methods.push_back({name, false, [fn](Component& c, int32_t) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

  template <class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& method(const char* name, void (C::*fn)(int32_t)) {
    info_.methods.push_back({name, true, [fn](Component& c, int32_t arg) { (static_cast<T&>(c).*fn)(arg); }});
    return *this;
  }

  // A field or a handler named by a table row rather than by a member of its own: element `i` of an array member,
  // and a handler that calls `fn` with the component (the garage's purchase2 buys the slot its row says).
  template <class M, std::size_t N, class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& element(const std::string& name, std::array<M, N> C::*member, std::size_t i) {
    info_.fields.push_back({name, &FieldTraits<M>::type(), [member, i](Component& c) -> void* {
                              return &(static_cast<T&>(c).*member)[i];
                            }});
    return *this;
  }
  TypeBuilder& action(const std::string& name, std::function<void(T&)> fn) {
    info_.methods.push_back({name, false, [fn = std::move(fn)](Component& c, int32_t) { fn(static_cast<T&>(c)); }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
concept Describable = requires(TypeBuilder<T>& b) { T::describe(b); };

// Whether T (or a base between it and Component) declares its own update().
template <class T>
constexpr bool declaresUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)()>;

template <class T>
void describeInto(TypeInfo& info, std::string name, std::function<std::unique_ptr<Component>()> create) {
  info.name = std::move(name);
  info.create = std::move(create);
  if constexpr (std::is_copy_constructible_v<T>) {
    info.clone = [](const Component& c) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(c));
    };
  }
  info.hasUpdate = declaresUpdate<T>;
  if constexpr (Describable<T>) {
    TypeBuilder<T> builder(info);
    T::describe(builder);
  }
}

// The description of a type made in code (tests, engine internals). Content-made components carry the
// description they were registered under instead, so a family member keeps its own name.
template <class T>
const TypeInfo& typeInfoOf() {
  static const TypeInfo info = [] {
    TypeInfo t;
    std::function<std::unique_ptr<Component>()> make;
    if constexpr (std::is_default_constructible_v<T>) make = [] { return std::make_unique<T>(); };
    describeInto<T>(t, typeNameOf(typeid(T)), std::move(make));
    return t;
  }();
  return info;
}

// Every content name the game knows, in the order of the one registration list.
class TypeRegistry {
 public:
  template <class T>
  TypeInfo& add(std::string name) {
    return add<T>(std::move(name), [] { return std::make_unique<T>(); });
  }
  // A family member: one class, constructed for its row of the family's table.
  template <class T>
  TypeInfo& add(std::string name, std::function<std::unique_ptr<Component>()> create) {
    auto info = std::make_unique<TypeInfo>();
    describeInto<T>(*info, std::move(name), std::move(create));
    return insert(std::move(info));
  }

  const TypeInfo* find(std::string_view name) const;
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

 private:
  TypeInfo& insert(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

}  // namespace bs
