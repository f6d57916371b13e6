#pragma once
// The barrier icon: an image on this object showing one of four sprites by `health`.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class BarrierUI : public Component {
 public:
  Ref<GameObject> gameManager;
  std::vector<AssetRef> barrer;  ///< sprites for health 1..4

  void Update() override;
  /// Hidden at 0, sprite `health` - 1 for 1..4; any other value leaves the icon as it is.
  void Show(int health);

  static void Reflect(TypeBuilder<BarrierUI>& b);

 private:
  Ref<GameObject> root_;  // the stage root found by name
};

}  // namespace bh
