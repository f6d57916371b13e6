/*
 * Fills in the stage start window and carries out its start button. MapIcon::Click sets `chapter`
 * and `stage`, calls SetUp and opens the window; GameStart then checks record, lives, review
 * prompt and stage availability in that order. Only when all of them pass does it spend a life,
 * note the stage in the status object and hand over to the story player, or load the stage itself
 * when there is none.
 */
#include "menus/MapSelectWindowManager.h"

#include "content/StageBundleLoad.h"
#include "content/StageFetch.h"
#include "localization/TextKeys.h"
#include "menus/StageStart.h"
#include "menus/TutorialManager.h"
#include "online/PlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"
#include "player/ComponentLink.h"
#include "player/MainStatusManager.h"

namespace bh {

namespace {
// The stage of chapter 1 whose first start is replaced by the store review prompt.
constexpr int REVIEW_STAGE = 5;
}  // namespace

void MapSelectWindowManager::SetUp() {
  if (Text* t = stageName.get()) t->SetText(std::to_string(chapter) + " - " + std::to_string(stage));
  // The lower line depends on the chapter alone, so all ten stages of a chapter share it.
  if (Text* t = stageExplane.get()) t->SetText(Localize(TextKeys::ChapterTitle(chapter)));
}

void MapSelectWindowManager::GameStart() {
  // Guards against a second press spending a second life. Each early exit below clears the flag so
  // the button works again; once a life is spent it stays set.
  if (isClickedGoButton) return;
  isClickedGoButton = true;
  PlayerData* record = stage_start::Record();
  if (!record) {
    Log::Warning("MapSelectWindowManager: no player record yet; the stage is not started");
    isClickedGoButton = false;
    return;
  }
  if (record->life <= 0) {
    isClickedGoButton = false;
    if (!link::CallOn(lhm.get(), "OpenWindow")) Log::Warning("MapSelectWindowManager: no lives window to open");
    CloseWindow();
    return;
  }
  // Starting the tutorial from the map begins it afresh, whatever a retry kept.
  if (chapter == 1 && stage == 1) TutorialManager::progressSave = -1;
  // The flag is stored before the prompt opens, so this happens once per record: the first press
  // on 1-5 costs no life and starts nothing, and the next one goes on to the stage.
  if (chapter == 1 && stage == REVIEW_STAGE && !record->storeReview) {
    isClickedGoButton = false;
    record->storeReview = true;
    record->SaveStoreReview();
    CloseWindow();
    if (!link::CallOn(sr.get(), "ShowStoreReviewWindow"))
      Log::Warning("MapSelectWindowManager: no store review window to show");
    return;
  }
  // Checked before SpendLife, so an unavailable stage costs nothing.
  if (!stage_start::StageAvailable(world(), chapter, stage)) {
    isClickedGoButton = false;
    CloseWindow();
    return;
  }
  stage_start::SpendLife(lcm.get());
  // MenuManager::TransStory reads these on the way back to choose between panel and slider.
  if (MainStatusManager* msm = MainStatusManager::Instance) {
    msm->chapter = chapter;
    msm->stage = stage;
  }
  stage_start::RestartReload();
  const bool story = stage == 1 || stage == 10;
  // Stages 1 and 10 go through the story, the others straight to the transition. A false result
  // means no story player took the call.
  if (!link::CallOn(spm.get(), story ? "StartStory" : "Transitions")) LoadWithoutStory();
}

void MapSelectWindowManager::LoadWithoutStory() {
  // Without a story player in the scene the stage still loads, the way its end would.
  Log::Warning("MapSelectWindowManager: no story player; loading " + StageFetch::ChapterSceneName(chapter, stage) +
               " directly");
  if (MainStatusManager* msm = MainStatusManager::Instance) msm->isClear = false;
  // Chapters up to the last shipped one load directly by scene name; later ones need the
  // StageBundleLoad found in the scene, and without it only an error is logged.
  if (chapter <= stage_start::LAST_SHIPPED_CHAPTER) {
    world().LoadSceneAsync(StageFetch::ChapterSceneName(chapter, stage));
  } else if (auto* sbl = world().FindObjectOfType<StageBundleLoad>()) {
    sbl->LoadStage(chapter, stage, true, stage_start::LifeBackWhenNotLoaded(*sbl, StageFetch::ChapterSceneName(chapter, stage)));
  } else {
    Log::Error("MapSelectWindowManager: no stage loader in the scene for " +
               StageFetch::ChapterSceneName(chapter, stage));
  }
}

void MapSelectWindowManager::Reflect(TypeBuilder<MapSelectWindowManager>& b) {
  ReflectWindow(b);
  b.Field("chapter", &MapSelectWindowManager::chapter)
      .Field("stage", &MapSelectWindowManager::stage)
      .Field("stageName", &MapSelectWindowManager::stageName)
      .Field("stageExplane", &MapSelectWindowManager::stageExplane)
      .Field("spm", &MapSelectWindowManager::spm)
      .Field("lcm", &MapSelectWindowManager::lcm)
      .Field("lhm", &MapSelectWindowManager::lhm)
      .Field("sr", &MapSelectWindowManager::sr)
      .Field("isClickedGoButton", &MapSelectWindowManager::isClickedGoButton)
      .Operation("SetUp", &MapSelectWindowManager::SetUp)
      .Operation("GameStart", &MapSelectWindowManager::GameStart);
}

}  // namespace bh
