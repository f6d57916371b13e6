#pragma once
// A node of the scene tree: name, tag, layer, active flag, transform, components, children.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/core/fwd.h"

namespace bh {

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  void SetName(std::string n);
  [[nodiscard]] const std::string& tag() const noexcept { return *tag_; }
  void SetTag(std::string t);
  [[nodiscard]] bool CompareTag(std::string_view t) const noexcept { return *tag_ == t; }
  /// Physics layer, 0..31.
  [[nodiscard]] int layer() const noexcept { return layer_; }
  void SetLayer(int l);

  [[nodiscard]] bool activeSelf() const noexcept { return active_; }
  [[nodiscard]] bool activeInHierarchy() const noexcept;
  /// Sends OnEnable/OnDisable down the subtree; deactivation stops the subtree's sequences.
  void SetActive(bool a);

  [[nodiscard]] Transform& transform() noexcept { return transform_; }
  [[nodiscard]] const Transform& transform() const noexcept { return transform_; }
  [[nodiscard]] Scene* scene() const noexcept { return scene_; }
  /// The world this object lives in; valid once the object is attached to a scene.
  [[nodiscard]] World& world() const;
  [[nodiscard]] bool hasWorld() const noexcept { return world_ != nullptr; }

  // Hierarchy.
  [[nodiscard]] GameObject* parent() const noexcept { return parent_; }
  [[nodiscard]] int childCount() const noexcept { return static_cast<int>(children_.size()); }
  [[nodiscard]] GameObject* GetChild(int i) const noexcept;
  [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& children() const noexcept { return children_; }
  /// Moves this object under `parent` (nullptr: a root of its scene).
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  [[nodiscard]] int siblingIndex() const;
  /// "GameManager/player_Tate" from the scene root (cached until a name or parent changes).
  [[nodiscard]] const std::string& Path() const;
  /// Drops every cached path (the engine calls it when it links objects itself).
  static void InvalidatePaths() noexcept;
  /// Ancestor n levels up (1 = parent), nullptr past the root.
  [[nodiscard]] GameObject* Ancestor(int levels) const noexcept;

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
  }
  /// Adds a component made elsewhere (the loader); sends Awake/OnEnable when live.
  Component& AttachComponent(std::unique_ptr<Component> c);
  template <class T> [[nodiscard]] T* GetComponent() const;
  template <class T> [[nodiscard]] std::vector<T*> GetComponents() const;
  template <class T> [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> [[nodiscard]] T* GetComponentInParent() const;
  [[nodiscard]] Component* GetComponentByName(std::string_view typeName) const;
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const noexcept { return components_; }

 private:
  friend class World;
  friend class SceneLoader;
  friend class Scene;
  friend class Transform;
  friend class Component;
  void SetSceneRecursive(Scene* s, World* w);
  void DeliverDisable();
  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  // The two small fields first, where they fill the tail of Object.
  bool active_ = true;
  int layer_ = 0;
  std::string name_;
  const std::string* tag_;  // one shared copy per distinct tag
  Transform transform_;
  Scene* scene_ = nullptr;
  World* world_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::string pathCache_;
  mutable std::uint64_t pathGeneration_ = 0;
  std::uint64_t movedMark_ = 0;  // the world's moved-list generation this object is noted in
};

namespace detail {
/// `c` as a T, or nullptr: the same answer as dynamic_cast, which runs once per dynamic type
/// (the last few types seen are kept per T and thread), since look-ups on hot paths mostly
/// pass over components of other types.
template <class T, class C>
T* ComponentAs(C* c) {
  if constexpr (!std::is_base_of_v<C, T>) {
    return dynamic_cast<T*>(c);  // an interface beside the component hierarchy
  } else {
    struct Seen {
      const std::type_info* type = nullptr;
      bool is = false;
    };
    thread_local Seen seen[8];
    const std::type_info& type = typeid(*c);
    const auto key = reinterpret_cast<std::uintptr_t>(&type);
    Seen& s = seen[((key >> 3) ^ (key >> 6)) & 7];
    if (s.type != &type) {
      s.type = &type;
      s.is = dynamic_cast<T*>(c) != nullptr;
    }
    return s.is ? static_cast<T*>(c) : nullptr;
  }
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = detail::ComponentAs<T>(c.get())) return t;
  return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
  return out;
}
template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (auto& c : components_)
    if (auto* t = detail::ComponentAs<T>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  for (auto& ch : children_) {
    ch->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (auto* t = g->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace bh
