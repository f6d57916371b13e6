#pragma once
// The stage start window: names the stage, and its start button spends one life and starts
// the stage, by way of the chapter's story for stages 1 and 10.
#include "online/SimpleWindow.h"

namespace bh {

class Text;

class MapSelectWindowManager : public SimpleWindow {
 public:
  int chapter = 0, stage = 0;
  Ref<Text> stageName, stageExplane;
  Ref<GameObject> spm;  ///< the story player (StoryPartManager)
  Ref<GameObject> lcm;  ///< the life counter (LivesCountManager)
  Ref<GameObject> lhm;  ///< the lives window (LiveHealManager)
  Ref<GameObject> sr;   ///< the store review prompt (StoreReview)
  bool isClickedGoButton = false;

  void SetUp();
  void GameStart();

  static void Reflect(TypeBuilder<MapSelectWindowManager>& b);

 private:
  void LoadWithoutStory();
};

}  // namespace bh
