/*
 * Delivers a component's enable and disable hooks and passes its sequences to the world.
 * SetEnabled records the flag even off a live, active object, but calls hooks just on one, with
 * Awake ahead of the first OnEnable. The enabledSent_ flag pairs each OnDisable sent here with an
 * earlier OnEnable.
 */
#include "platform/core/Component.h"

#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"
#include "platform/core/World.h"

namespace bh {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

std::string_view Component::TypeName() const { return type_ ? std::string_view(type_->name) : std::string_view("?"); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  if (!owner_ || !owner_->hasWorld() || !owner_->activeInHierarchy()) return;
  if (e) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    // Tested again because Awake may itself call SetEnabled(false); OnEnable must then not follow.
    if (!enabledSent_ && enabled_) {
      enabledSent_ = true;
      owner_->world().startsDue_ = true;
      OnEnable();
    }
  } else if (enabledSent_) {
    enabledSent_ = false;
    OnDisable();
  }
}

void Component::StartSequence(Sequence&& seq) {
  if (!seq.valid() || !owner_ || !owner_->hasWorld()) return;
  if (!owner_->activeInHierarchy()) return;  // an inactive object runs no sequences
  world().AddSequence(*this, std::move(seq));
}

void Component::StopAllSequences() {
  if (owner_ && owner_->hasWorld()) world().StopSequences(*this);
}

}  // namespace bh
