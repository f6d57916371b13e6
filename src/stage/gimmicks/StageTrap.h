#pragma once
// A trap that hurts the player on contact (the damage itself is the player's rule). It
// stops hurting while the player aims or flies unless it is special; a one-shot trap is
// spent after its first hit.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

class Animator;
class PlayerCondition;

class StageTrap : public Component {
 public:
  bool isSpecial = false;
  bool isLeft = false;
  bool isRight = false;
  bool onlyOnce = false;
  bool existing = false;  ///< spent (set by the player's contact rule)
  MaterialRef nomal, stop;
  TemplateRef effect;
  bool isAttack = true;  ///< the trap hurts now

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;

  static void Reflect(TypeBuilder<StageTrap>& b);

 private:
  Ref<Animator> anim_;
  Ref<SpriteRenderer> sprite_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
