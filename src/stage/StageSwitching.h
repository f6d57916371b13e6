#pragma once
// Switches on the stage layout (and its music) for the current stage number.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

class StageSwitching : public Component {
 public:
  static constexpr float POLL_INTERVAL = 0.1f;
  std::vector<Ref<GameObject>> stage;
  std::vector<AssetRef> bgm;

  void Start() override;
  static void Reflect(TypeBuilder<StageSwitching>& b);

 private:
  Sequence SwitchWhenReady();
};

}  // namespace bh
