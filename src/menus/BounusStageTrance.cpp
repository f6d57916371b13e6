/*
 * Takes a bonus stage from its start window to the loader. OpenStageWindow stores the number that
 * GameStart later uses for the status manager, the loader and the scene name, so it has to run
 * first. GameStart checks the record, the lives and the loader before it changes anything outside
 * this window.
 */
#include "menus/BounusStageTrance.h"

#include "content/StageBundleLoad.h"
#include "content/StageFetch.h"
#include "content/Utility.h"
#include "localization/TextKeys.h"
#include "menus/StageStart.h"
#include "online/PlayerData.h"
#include "platform/core/Log.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"
#include "player/ComponentLink.h"
#include "player/MainStatusManager.h"

namespace bh {

void BounusStageTrance::OpenStageWindow(int stageNum) {
  bonusStageNum = stageNum;
  if (Text* t = messageText.get()) t->SetText(Localize(TextKeys::BonusStageTitle(stageNum)));
  SimpleWindow::OpenWindow();
}

void BounusStageTrance::GameStart() {
  if (isClickedGoButton) return;
  // Blocks a second press from spending another life. Both refusals below release it; once loading
  // begins it stays set.
  isClickedGoButton = true;
  PlayerData* record = stage_start::Record();
  // With no record the window stays open for another try; with 0 lives it gives way to the lives
  // window.
  if (!record || record->life <= 0) {
    isClickedGoButton = false;
    if (!record) {
      Log::Warning("BounusStageTrance: no player record yet; the stage is not started");
      return;
    }
    if (!link::CallOn(lhm.get(), "OpenWindow")) Log::Warning("BounusStageTrance: no lives window to open");
    CloseWindow();
    return;
  }
  StageBundleLoad* loader = sbl.get();
  if (!loader) {
    isClickedGoButton = false;
    Log::Error("BounusStageTrance: no stage loader; the bonus stage is not started");
    return;
  }
  if (MainStatusManager* msm = MainStatusManager::Instance) {
    msm->chapter = Utility::BONUS_STAGE_CHAPTER_NUM;
    msm->stage = bonusStageNum;
  }
  // The life is spent before the load begins, so the loader also receives the
  // LifeBackWhenNotLoaded callback for this scene.
  stage_start::SpendLife(lcm.get());
  stage_start::RestartReload();
  loader->LoadBounusStage(bonusStageNum, true,
                          stage_start::LifeBackWhenNotLoaded(*loader, StageFetch::BonusSceneName(bonusStageNum)));
}

// The operation named "OpenWindow" is OpenStageWindow, so it needs the stage number.
void BounusStageTrance::Reflect(TypeBuilder<BounusStageTrance>& b) {
  b.Field("panel", &SimpleWindow::panel)
      .Field("sbl", &BounusStageTrance::sbl)
      .Field("lcm", &BounusStageTrance::lcm)
      .Field("lhm", &BounusStageTrance::lhm)
      .Field("messageText", &BounusStageTrance::messageText)
      .Field("isClickedGoButton", &BounusStageTrance::isClickedGoButton)
      .Field("bonusStageNum", &BounusStageTrance::bonusStageNum)
      .Operation("OpenWindow", &BounusStageTrance::OpenStageWindow)
      .Operation("CloseWindow", &SimpleWindow::CloseWindow)
      .Operation("GameStart", &BounusStageTrance::GameStart);
}

}  // namespace bh
