#pragma once
// Forward declarations of the scene module.
namespace bs {
class Object;
template <class T>
class Ref;
template <class T>
class Array;
class GameObject;
class Transform;
class Component;
class Scene;
class Engine;
struct TypeInfo;
struct MethodInfo;
class TypeRegistry;
class Prefab;
}  // namespace bs
