#pragma once
// The bonus stage start window: opened by a bonus stage's button with its number; its start
// button spends one life and loads the downloaded bonus stage.
#include "online/SimpleWindow.h"

namespace bh {

class StageBundleLoad;
class Text;

class BounusStageTrance : public SimpleWindow {
 public:
  Ref<StageBundleLoad> sbl;
  Ref<GameObject> lcm;  ///< the life counter (LivesCountManager)
  Ref<GameObject> lhm;  ///< the lives window (LiveHealManager)
  Ref<Text> messageText;
  bool isClickedGoButton = false;
  int bonusStageNum = 0;

  void OpenStageWindow(int stageNum);
  void GameStart();

  static void Reflect(TypeBuilder<BounusStageTrance>& b);
};

}  // namespace bh
