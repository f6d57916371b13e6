#pragma once
// The stop look of a plain sprite: "stop" while the player aims or flies.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

class PlayerCondition;

class StageEffect : public Component {
 public:
  MaterialRef nomal, stop;

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<StageEffect>& b) { b.Field("nomal", &StageEffect::nomal).Field("stop", &StageEffect::stop); }

 private:
  Ref<SpriteRenderer> sprite_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
