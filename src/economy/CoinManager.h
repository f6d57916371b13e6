#pragma once
// The menu's diamond counter: shows the player's diamonds once the record exists, and again
// whenever a purchase or a reward asks it to.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

class Text;

class CoinManager : public Component {
 public:
  int gem = 0;  ///< the last value shown
  Ref<Text> gemTx;

  void Start() override;
  /// A page shown again shows the diamonds as they are now.
  void OnEnable() override { LoadGem(); }
  void LoadGem();

  static void Reflect(TypeBuilder<CoinManager>& b);

 private:
  Sequence WaitForRecord();
};

}  // namespace bh
