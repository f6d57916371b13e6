/*
 * Adds the stage's component classes to the shared TypeRegistry, pairing each C++ type with a
 * string name. RegisterStageComponents is the only function here; it fetches the registry once,
 * adds the classes one after another and keeps no state of its own. The component types under
 * stage/gimmicks, such as EnemyManager and BreakBox, are not in this list.
 */
#include "stage/StageComponents.h"

#include "platform/core/Reflection.h"
#include "stage/AudioManager.h"
#include "stage/BackGroundMove.h"
#include "stage/BarrierUI.h"
#include "stage/BossStop.h"
#include "stage/CameraManager.h"
#include "stage/EnegySlider.h"
#include "stage/FadeOutManager.h"
#include "stage/GameDataController.h"
#include "stage/GhostRun.h"
#include "stage/GoalChecker.h"
#include "stage/GoalManager.h"
#include "stage/ItemActBace.h"
#include "stage/ItemAct_BounusChest.h"
#include "stage/ItemAct_Barrier.h"
#include "stage/ItemAct_Chest.h"
#include "stage/ItemAct_Chest_Darl.h"
#include "stage/ItemAct_Coin.h"
#include "stage/ItemAct_Gem.h"
#include "stage/ItemAct_Magnet.h"
#include "stage/ItemAct_Star.h"
#include "stage/ItemManager.h"
#include "stage/MidPointManager.h"
#include "stage/MissionManager.h"
#include "stage/NumberStatusManager.h"
#include "stage/PauseMenuController.h"
#include "stage/PlayerEffect.h"
#include "stage/SafeGateManager.h"
#include "stage/ScoreManager.h"
#include "stage/SoundManager.h"
#include "stage/StageSwitching.h"
#include "stage/StarEffect.h"

namespace bh {

// Every string matches its class identifier letter for letter, including spellings such as
// EnegySlider, ItemActBace and ItemAct_Chest_Darl. The compiler does not compare the two, so a
// mistyped string still builds and simply registers the type under another name. Renaming a class
// therefore leaves its registered name unchanged until the string is edited too. A new entry needs
// the class header included above, because the template argument has to be declared here.
void RegisterStageComponents() {
  auto& r = TypeRegistry::Get();
  r.Add<AudioManager>("AudioManager");
  r.Add<BackGroundMove>("BackGroundMove");
  r.Add<BarrierUI>("BarrierUI");
  r.Add<BossStop>("BossStop");
  r.Add<CameraManager>("CameraManager");
  r.Add<EnegySlider>("EnegySlider");
  r.Add<FadeOutManager>("FadeOutManager");
  r.Add<GameDataController>("GameDataController");
  r.Add<GhostRun>("GhostRun");
  r.Add<GoalChecker>("GoalChecker");
  r.Add<GoalManager>("GoalManager");
  r.Add<ItemActBace>("ItemActBace");
  r.Add<ItemAct_BounusChest>("ItemAct_BounusChest");
  r.Add<ItemAct_Barrier>("ItemAct_Barrier");
  r.Add<ItemAct_Chest>("ItemAct_Chest");
  r.Add<ItemAct_Chest_Darl>("ItemAct_Chest_Darl");
  r.Add<ItemAct_Coin>("ItemAct_Coin");
  r.Add<ItemAct_Gem>("ItemAct_Gem");
  r.Add<ItemAct_Magnet>("ItemAct_Magnet");
  r.Add<ItemAct_Star>("ItemAct_Star");
  r.Add<ItemManager>("ItemManager");
  r.Add<MidPointManager>("MidPointManager");
  r.Add<MissionManager>("MissionManager");
  r.Add<NumberStatusManager>("NumberStatusManager");
  r.Add<PauseMenuController>("PauseMenuController");
  r.Add<PlayerEffect>("PlayerEffect");
  r.Add<SafeGateManager>("SafeGateManager");
  r.Add<ScoreManager>("ScoreManager");
  r.Add<SoundManager>("SoundManager");
  r.Add<StageSwitching>("StageSwitching");
  r.Add<StarEffect>("StarEffect");
}

}  // namespace bh
