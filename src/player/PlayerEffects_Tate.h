/*
 * Declares a component whose three materials are open to reflection, while the renderer and run
 * state it works with stay private and are looked up in Awake.
 */
#pragma once
// Shows the character's protection state by its sprite material.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

// A forward declaration is enough here, because only a Ref to it is held.
class PlayerCondition;

class PlayerEffects_Tate : public Component {
 public:
  MaterialRef nomal{"nomal"};
  MaterialRef invincible{"invincible"};
  MaterialRef star{"star"};

  void Awake() override;
  void Update() override;

  static void Reflect(TypeBuilder<PlayerEffects_Tate>& b) {
    b.Field("nomal", &PlayerEffects_Tate::nomal)
        .Field("invincible", &PlayerEffects_Tate::invincible)
        .Field("star", &PlayerEffects_Tate::star);
  }

 private:
  Ref<SpriteRenderer> sr_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
