#pragma once
// The energy gauge: a slider on this object following the run state's `enegy`.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

class EnegySlider : public Component {
 public:
  static constexpr float POLL_INTERVAL = 0.1f;
  Ref<GameObject> gameManager;

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<EnegySlider>& b);

 private:
  Sequence WaitForStatus();
  Ref<GameObject> root_;
};

}  // namespace bh
