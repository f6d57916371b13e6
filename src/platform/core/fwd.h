#pragma once
// Forward declarations of the engine types, to keep headers light.
namespace bh {
class Object;
template <class T> class Ref;
class GameObject;
class Component;
class Transform;
class Scene;
class World;
class TypeInfo;
class TypeRegistry;
class Sequence;
class AsyncOperation;
class Input;
class ServiceRegistry;
class Subsystem;
// Physics types the component hooks name.
class Collider2D;
struct Collision2D;
}  // namespace bh
