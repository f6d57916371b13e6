/*
 * Fills the shared type registry with the component types of the menus and the stage windows, then
 * declares which SettingsRow fields hold text keys. Each type goes in under a string equal to its
 * class name, odd spellings included. A new component here takes an include and an Add line.
 */
#include "menus/MenusComponents.h"

#include "menus/AllWindowwManager.h"
#include "menus/BounusStageTrance.h"
#include "menus/DebugStage.h"
#include "menus/MapIcon.h"
#include "menus/MapIconManager.h"
#include "menus/MapSelectWindowManager.h"
#include "menus/MenuManager.h"
#include "menus/MissWindow.h"
#include "menus/ResultWindow.h"
#include "menus/SafeAreaAdjuster.h"
#include "menus/SavedRunList.h"
#include "menus/SettingsRow.h"
#include "menus/SettingsWindow.h"
#include "menus/StageButton.h"
#include "menus/StoryList.h"
#include "menus/StoryPartManager.h"
#include "menus/TitleManager.h"
#include "menus/TutorialEnemy.h"
#include "menus/TutorialHosei.h"
#include "menus/TutorialManager.h"
#include "platform/core/Reflection.h"
#include "platform/services/TextLocalization.h"

namespace bh {

// Everything goes through one reference to the registry singleton, so the call leaves its whole
// result there and returns nothing.
void RegisterMenusComponents() {
  auto& r = TypeRegistry::Get();
  r.Add<AllWindowwManager>("AllWindowwManager");
  r.Add<BounusStageTrance>("BounusStageTrance");
  r.Add<DebugStage>("DebugStage");
  r.Add<MapIcon>("MapIcon");
  r.Add<MapIconManager>("MapIconManager");
  r.Add<MapSelectWindowManager>("MapSelectWindowManager");
  r.Add<MenuManager>("MenuManager");
  r.Add<MissWindow>("MissWindow");
  r.Add<ResultWindow>("ResultWindow");
  r.Add<SafeAreaAdjuster>("SafeAreaAdjuster");
  r.Add<SavedRunList>("SavedRunList");
  r.Add<SettingsRow>("SettingsRow");
  r.Add<SettingsWindow>("SettingsWindow");
  r.Add<StageButton>("StageButton");
  r.Add<StoryList>("StoryList");
  r.Add<StoryPartManager>("StoryPartManager");
  r.Add<TitleManager>("TitleManager");
  r.Add<TutorialEnemy>("TutorialEnemy");
  r.Add<TutorialHosei>("TutorialHosei");
  r.Add<TutorialManager>("TutorialManager");
  // These three calls name SettingsRow by string, not by type. The string has to stay equal to the
  // one given to Add above, so a change of the registered name touches all four lines.
  DeclareTextKeyField("SettingsRow", "label");
  DeclareTextKeyField("SettingsRow", "onKey");
  DeclareTextKeyField("SettingsRow", "offKey");
}

}  // namespace bh
