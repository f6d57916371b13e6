#pragma once
// Base of every component: lifecycle hooks, contact hooks, step sequences.
#include <nlohmann/json_fwd.hpp>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/fwd.h"

namespace bh {

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  [[nodiscard]] GameObject& gameObject() const noexcept { return *owner_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] World& world() const;
  [[nodiscard]] const TypeInfo* typeInfo() const noexcept { return type_; }
  /// The registered type name ("TateMain"), or "?" for unregistered types.
  [[nodiscard]] std::string_view TypeName() const;

  [[nodiscard]] bool enabled() const noexcept { return enabled_; }
  /// Position in the world's update order (hierarchy, then component order) at the last rebuild.
  [[nodiscard]] std::uint32_t updateOrder() const noexcept { return updateOrder_; }
  /// Sends OnEnable/OnDisable when the component is on a live, active object.
  void SetEnabled(bool e);
  [[nodiscard]] bool isActiveAndEnabled() const;

  template <class T> [[nodiscard]] T* GetComponent() const;

  // Lifecycle, in this order for an object that becomes live.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The per-frame hooks' own bodies mark the hook as empty for this component, so the frame
  // loop stops calling it (overrides must not call these base versions).
  virtual void Update() { emptyHooks_ |= EMPTY_UPDATE; }
  virtual void LateUpdate() { emptyHooks_ |= EMPTY_LATE_UPDATE; }
  virtual void FixedUpdate() { emptyHooks_ |= EMPTY_FIXED_UPDATE; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Contacts, dispatched after the physics step (never inside it). Like the per-frame hooks,
  // the base bodies mark themselves empty, so the dispatch skips them from then on.
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) { emptyHooks_ |= EMPTY_TRIGGER_ENTER; }
  virtual void OnTriggerStay2D(Collider2D& /*other*/) { emptyHooks_ |= EMPTY_TRIGGER_STAY; }
  virtual void OnTriggerExit2D(Collider2D& /*other*/) { emptyHooks_ |= EMPTY_TRIGGER_EXIT; }
  virtual void OnCollisionEnter2D(const Collision2D& /*c*/) { emptyHooks_ |= EMPTY_COLLISION_ENTER; }
  virtual void OnCollisionStay2D(const Collision2D& /*c*/) { emptyHooks_ |= EMPTY_COLLISION_STAY; }
  virtual void OnCollisionExit2D(const Collision2D& /*c*/) { emptyHooks_ |= EMPTY_COLLISION_EXIT; }

  /// Extra state for the runner's dump beyond the reflected fields.
  virtual void DumpExtra(nlohmann::json& /*out*/) const {}

  /// Starts a step sequence owned by this component's object: it stops when the object is
  /// destroyed or deactivated, not when only this component is disabled.
  void StartSequence(Sequence&& seq);
  /// Stops every sequence this component started.
  void StopAllSequences();

 private:
  friend class GameObject;
  friend class World;
  friend class SceneLoader;
  friend class TypeRegistry;
  friend class PhysicsWorld2D;
  static constexpr std::uint16_t EMPTY_UPDATE = 1, EMPTY_LATE_UPDATE = 2, EMPTY_FIXED_UPDATE = 4;
  static constexpr std::uint16_t EMPTY_TRIGGER_ENTER = 8, EMPTY_TRIGGER_STAY = 16, EMPTY_TRIGGER_EXIT = 32,
                                 EMPTY_COLLISION_ENTER = 64, EMPTY_COLLISION_STAY = 128, EMPTY_COLLISION_EXIT = 256;
  // The flags first, where they fill the tail of Object.
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledSent_ = false;  // OnEnable delivered and not yet balanced by OnDisable
  std::uint16_t emptyHooks_ = 0;  // EMPTY_* bits of the hooks this type leaves alone
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::uint32_t updateOrder_ = 0;
};

}  // namespace bh

#include "platform/core/GameObject.h"

namespace bh {
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
}  // namespace bh
