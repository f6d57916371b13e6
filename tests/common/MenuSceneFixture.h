#pragma once
// The menu scene "UI" as a direct run starts it: the long-lived singletons, a player record
// the test shapes before the first frame, and short ways to the map's pieces.
#include <string>

#include "app/GameSetup.h"
#include "app/SubsystemRegistry.h"
#include "common/TestWorld.h"
#include "menus/MapIcon.h"
#include "menus/MapIconManager.h"
#include "menus/MenuManager.h"
#include "online/DatabaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Widgets.h"
#include "player/MainStatusManager.h"

namespace bh::test {

class MenuSceneTest : public WorldTest {
 protected:
  static constexpr const char* MAP = "Canvas/Menu/Stage/Body/Map";

  /// Loads "UI" with a record of this progress; nothing has started yet.
  PlayerData& LoadMenu(const std::string& progress = "", const std::string& userName = "Tester") {
    Log::SetEchoLevel(LogLevel::Assert);
    MakeWorld(GameContent());
    world().LoadSceneNow("UI");
    PrepareGameForDirectRun(world());
    // The first arrival from the title: no stage played yet, so the story part leaves the
    // menu as it starts. Tests of a return from a stage set chapter and stage themselves.
    MainStatusManager::Instance->stage = 0;
    PlayerData& r = *DatabaseManager::Instance->playerData;
    r.stageProgress = progress;
    r.userName = userName;
    return r;
  }
  /// Steps until `done` holds, at most `frames` frames.
  template <class Pred>
  bool StepUntil(Pred done, int frames = 240) {
    for (int i = 0; i < frames && !done(); ++i) Step();
    return done();
  }
  MenuManager& menu() { return *world().Find("Canvas/Menu")->GetComponent<MenuManager>(); }
  MapIconManager& map() { return *world().Find(MAP)->GetComponent<MapIconManager>(); }
  GameObject* ChapterIcon(int chapter) { return map().slliderIcon[chapter - 1].get(); }
  /// The stage icon the map shows for `stage` of the panel on screen.
  MapIcon& Icon(int chapter, int stage) { return *(*map().IconsOf(chapter))[stage - 1]; }
  /// Shows a chapter's panel as the return from a stage does, and lets the icons refresh.
  void ShowPanel(int chapter) {
    MainStatusManager::Instance->chapter = chapter;
    map().GoPanel();
    Step(12);
  }
};

}  // namespace bh::test
