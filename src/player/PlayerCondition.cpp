/*
 * Keeps one stage's run going for the player and reports how it ended. Start launches SetUp, a
 * coroutine that waits for its data and then fills the starting values and hands over readied
 * items. Update then counts the timers, moves the energy and turns goal or death into a pause.
 * GameSet and GameDeath open their windows after a delay, while a clear is filed through two
 * ranking requests in a row, time and then score, whose answers arrive in callbacks. The record
 * service may be absent, so each use of it starts from records() and a null test.
 */
#include "player/PlayerCondition.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Widgets.h"
#include "player/ComponentLink.h"
#include "player/MainStatusManager.h"
#include "player/RocketAction_Tate.h"
#include "stage/ItemManager.h"
#include "stage/MissionManager.h"
#include "stage/NumberStatusManager.h"

namespace bh {

namespace {

constexpr float GAME_END_DELAY = 1.6f;
constexpr float BOSS_CANCEL_DELAY = 0.2f;

// Cuts toward zero, so a timer of 12.9 is reported as 12.
int Truncate(float v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

// Folds a missing service and an unavailable one into nullptr, so callers need a single test.
StageRecordService* PlayerCondition::records() const {
  StageRecordService* r = world().services().Get<StageRecordService>();
  return r && r->available() ? r : nullptr;
}

// Gives "0-0" while no status object exists, so an event still carries a stage name.
std::string PlayerCondition::StageName() {
  const MainStatusManager* m = MainStatusManager::Instance;
  if (!m) return "0-0";
  return std::to_string(m->chapter) + "-" + std::to_string(m->stage);
}

void PlayerCondition::Start() {
  StartSequence(SetUp());
  if (GameObject* gm = world().Find("GameManager")) {
    // The character is taken by its place among the children of GameManager; reordering them would
    // point `player` and the boss cancel at another object.
    if (GameObject* p = gm->GetChild(1)) {
      player.Reset(p);
      rocketAction_.Reset(p->GetComponent<RocketAction_Tate>());
    }
  }
  // The MissionManager is looked up on this same object when a clear is filed.
  missionOwner_.Reset(&gameObject());
  const MainStatusManager* m = MainStatusManager::Instance;
  StageRecordService* rec = records();
  auto record = rec ? rec->playerRecord() : std::nullopt;
  // Easy mode starts with 300 seconds of star time, except in stage 1-1 and from chapter 100 up.
  if (m && m->chapter < 100 && !(m->chapter == 1 && m->stage == 1) && record && record->isEasyMode) star = 300.0f;
  if (rec) rec->RegisterPlayerCondition(this);
  else Log::Warning("PlayerCondition: no player database; this run files nothing");
}

Sequence PlayerCondition::SetUp() {
  StageRecordService* rec = records();
  // With a service, this waits for both the status object and the player record; without one, the
  // status object is enough. The service is fetched again each frame because it can appear or
  // become unavailable during the wait.
  while (!MainStatusManager::Instance || (rec && !rec->playerRecord())) {
    co_await WaitFrame{};
    rec = records();
  }
  health = MainStatusManager::START_HEALTH;
  attack = MainStatusManager::ATTACK;
  enegy = MainStatusManager::ENERGY;
  // 8 energy per second against a full 100 gives 12.5 seconds of aiming and flying.
  consEnegy = MainStatusManager::ROCKET_ENERGY;
  maxEnegy_ = MainStatusManager::ENERGY;
  // Tells that the starting values are in place. It is set before the early return, so tutorial
  // and bonus stages and runs without a service report it too.
  setUpDone_ = true;
  if (isTutorial || isBounus || !rec) co_return;
  // No co_await lies between the end of the loop and this read, so the record the loop waited for
  // is used below without another test.
  auto record = rec->playerRecord();
  ItemManager* items = itemManager ? itemManager->GetComponent<ItemManager>() : nullptr;
  // Falls back to an ItemManager on this object when the linked one is not set or carries none.
  if (!items) items = GetComponent<ItemManager>();
  // The pointer to member lets one lambda raise either item counter.
  auto bump = [&](int ItemManager::*count) {
    if (!items) {
      Log::Warning("PlayerCondition: no ItemManager for a readied item");
      return;
    }
    ++(items->*count);
  };
  if (record->useFullHealthItem) {
    bump(&ItemManager::fullBarrierNumber);
    rec->SaveUseFullHealthItem();
    rec->SendEvent("USE_ITEM", {{"item_name", std::string("フルバリア")}, {"stage_name", StageName()}});
  }
  if (record->useStarItem) {
    bump(&ItemManager::starNumber);
    rec->SaveUseStarItem();
    rec->SendEvent("USE_ITEM", {{"item_name", std::string("無敵スタート")}, {"stage_name", StageName()}});
  }
}

PlayerCondition* PlayerCondition::On(const GameObject* root) {
  return root ? root->GetComponent<PlayerCondition>() : nullptr;
}

// The nearer ancestor wins if both carry a run state. On() accepts nullptr, so a missing ancestor
// is simply passed over.
GameObject* PlayerCondition::StageRootOf(const GameObject& piece) {
  for (int up : {2, 3})
    if (GameObject* g = piece.Ancestor(up); On(g)) return g;
  return nullptr;
}

PlayerCondition* PlayerCondition::OfPiece(const GameObject& piece) { return On(StageRootOf(piece)); }

// The order matters: goal and death set isPose after the timers and energy have moved, and
// isButtonRock copies it afterwards, so the lock takes hold in the same frame.
void PlayerCondition::Update() {
  const float dt = world().time().deltaTime;
  // attract and invincible run on through a pause and stop at death; star stops in any pause,
  // which includes death once isPose is set. The last step may leave a timer slightly below zero,
  // so test with > 0 and not for equality.
  if (attract > 0 && !isDeath) attract -= dt;
  if (invincible > 0 && !isDeath) invincible -= dt;
  if (star > 0 && !isPose) star -= dt;
  if (!isPose) {
    // Under star invincibility aiming and flight neither cost nor refill energy.
    if (IsAimOrFly()) {
      if (star <= 0) enegy -= consEnegy * dt;
    } else if (enegy < static_cast<float>(maxEnegy_) && !isDeath) {
      // Refills at twice the cost: with consEnegy 8 that is 16 per second, or 6.25 seconds from 0
      // to 100. The last step may pass the maximum by less than one frame's refill.
      enegy += 2.0f * consEnegy * dt;
    }
  }
  // Applied again each frame while the flag is set, so clearing isPose elsewhere does not end this
  // pause.
  if (isGoal) {
    isPose = true;
    if (Button* b = poseButton.get()) b->interactable = false;
    if (MainStatusManager::Instance) MainStatusManager::Instance->isClear = true;
  }
  if (isDeath) {
    isPose = true;
    if (Button* b = poseButton.get()) b->interactable = false;
  }
  isButtonRock = isPose;
  // The request waits until more than 0.2 seconds have added up, then is dropped whether or not
  // RocketCancel agreed to end the flight. Resetting the time gives the next request its full
  // delay.
  if (isBossCancel) {
    cancelTime_ += dt;
    if (cancelTime_ > BOSS_CANCEL_DELAY) {
      if (RocketAction_Tate* ra = rocketAction_.get()) ra->RocketCancel();
      cancelTime_ = 0.0f;
      isBossCancel = false;
    }
  }
}

void PlayerCondition::GameSet() { StartSequence(GameSetSequence()); }

Sequence PlayerCondition::GameSetSequence() {
  co_await WaitSeconds{GAME_END_DELAY};
  // A tutorial ends through its own manager and never reaches the rank window.
  if (isTutorial) {
    if (!link::Call(link::Find(world(), "TutorialManager"), "GameSet")) Log::Warning("GameSet: no TutorialManager");
    co_return;
  }
  // The object in rankShowWindow is expected to carry a MissWindow component as well; the
  // operation's name chooses what it opens.
  if (!link::Call(link::On(rankShowWindow.get(), "MissWindow"), "OpenWindowStageRankShowWindow"))
    Log::Warning("GameSet: no rank-show window to open");
}

void PlayerCondition::GameDeath() {
  // Sent before the wait, so dead_time is read at the moment of death and not 1.6 seconds later.
  SendEventStageDead();
  StartSequence(GameDeathSequence());
}

Sequence PlayerCondition::GameDeathSequence() {
  co_await WaitSeconds{GAME_END_DELAY};
  Component* miss = link::On(mw.get(), "MissWindow");
  // Without a usable `mw` link the whole world is searched.
  if (!miss) miss = link::Find(world(), "MissWindow");
  if (!link::Call(miss, "OpenWindow")) Log::Warning("GameDeath: no MissWindow to open");
}

NumberStatusManager* PlayerCondition::FindNumberStatus() const { return world().FindObjectOfType<NumberStatusManager>(); }

void PlayerCondition::SendEventStageClear(const NumberStatusManager& numberStatus) {
  if (StageRecordService* rec = records())
    rec->SendEvent("STAGE_CLEAR", {{"stage_name", StageName()},
                                   {"clear_time", Truncate(numberStatus.timer)},
                                   {"clear_health", health}});
  else Log::Warning("PlayerCondition: no analytics service for STAGE_CLEAR");
  Log::Info("Send Analytics Event. EventName:STAGE_CLEAR");
}

void PlayerCondition::SendEventStageDead() {
  const NumberStatusManager* ns = FindNumberStatus();
  if (!ns) {
    Log::Info("Get failed NumberStatusManager");
  } else if (StageRecordService* rec = records()) {
    rec->SendEvent("STAGE_DEAD", {{"stage_name", StageName()}, {"dead_time", Truncate(ns->timer)}});
  } else {
    Log::Warning("PlayerCondition: no analytics service for STAGE_DEAD");
  }
  Log::Info("Send Analytics Event. EventName:STAGE_DEAD");
}

// Files a clear in steps, each of which can end the report: the event, then the stars, then the
// time ranking, the score ranking and at last the comparison. The event goes out before the
// easy-mode and 1-1 tests, so those clears are counted although they file no stars and no ranking.
void PlayerCondition::SendStageClearData() {
  const NumberStatusManager* ns = FindNumberStatus();
  if (!ns) {
    Log::Info("Get failed NumberStatusManager");
    return;
  }
  SendEventStageClear(*ns);
  // Emptied first, so an earlier result cannot pass for this one while the answers are pending or
  // after a failure.
  nowRankingData.reset();
  StageRecordService* rec = records();
  const MainStatusManager* m = MainStatusManager::Instance;
  if (!rec || !m) {
    Log::Warning("SendStageClearData: no player database or status object; nothing filed");
    return;
  }
  auto record = rec->playerRecord();
  // Easy mode is kept out of the records up to chapter 100; bonus stages above that are filed in
  // either mode.
  if (record && record->isEasyMode && m->chapter <= 100) return;
  const int chapter = m->chapter, stage = m->stage;
  if (chapter == 1 && stage == 1) return;
  const MissionManager* missions = missionOwner_ ? missionOwner_->GetComponent<MissionManager>() : nullptr;
  if (!missions) Log::Warning("SendStageClearData: no MissionManager; filing no stars");
  // Without a MissionManager the && yields false for all three stars, and the call still goes
  // ahead.
  rec->SaveClearStar(chapter, stage, missions && missions->mission_1, missions && missions->mission_2,
                     missions && missions->mission_3);
  // The answer may come after this component is gone, so the callback holds a Ref and tests it
  // instead of capturing `this`. Chapter and stage are captured by value, so the result stays with
  // the stage that was cleared even if the status object has moved on.
  Ref<PlayerCondition> self(this);
  rec->SetupRankingData(chapter, stage, StageRecordService::RankingType::TIME,
                        [self, chapter, stage](const std::vector<RankingRow>* list) {
                          if (PlayerCondition* pc = self.get()) pc->OnTimeRanking(list, chapter, stage);
                        });
}

// Second link of the chain: keeps the time list and asks for the score list. A null list means the
// load failed, an empty one that nobody is ranked.
void PlayerCondition::OnTimeRanking(const std::vector<RankingRow>* timeList, int chapter, int stage) {
  StageRecordService* rec = records();
  if (!rec) return;
  // Copied because the next callback may run after the caller's list is gone. haveTimes keeps a
  // failed load apart from an empty list, which would look the same in the copy.
  std::vector<RankingRow> times = timeList ? *timeList : std::vector<RankingRow>{};
  const bool haveTimes = timeList != nullptr;
  Ref<PlayerCondition> self(this);
  rec->SetupRankingData(chapter, stage, StageRecordService::RankingType::SCORE,
                        [self, times, haveTimes, chapter, stage](const std::vector<RankingRow>* scores) {
                          PlayerCondition* pc = self.get();
                          if (!pc) return;
                          if (!haveTimes) {
                            Log::Error("SendStageClearData: the time ranking could not be loaded");
                            return;
                          }
                          pc->OnScoreRanking(times, scores, chapter, stage);
                        });
}

void PlayerCondition::OnScoreRanking(const std::vector<RankingRow>& timeList, const std::vector<RankingRow>* scoreList,
                                     int chapter, int stage) {
  // A list that could not be loaded stops here. An empty one is a stage nobody has ranked
  // in yet: stopping there too would keep every stage's ranking empty for good.
  if (!scoreList) {
    Log::Error("SendStageClearData: the score ranking could not be loaded");
    return;
  }
  // Fetched again, since both objects may have disappeared while the requests were under way.
  StageRecordService* rec = records();
  const NumberStatusManager* ns = FindNumberStatus();
  if (!rec || !ns) return;
  const int clearTime = ns->GetClearTime();
  const int totalScore = ns->totalScore();
  auto record = rec->playerRecord();
  const std::string userName = record ? record->userName : std::string();
  if (ShouldStoreRanking(timeList, *scoreList, clearTime, totalScore, COMPARE_RANKING))
    rec->SaveRankingData(chapter, stage, userName, clearTime, totalScore);
  // Set even when the run did not place, so the player's own row is there once both lists have
  // loaded.
  nowRankingData = RankingRow{userName, clearTime, totalScore};
}

// Places when either the time or the score beats the row at the ranking depth, or when either list
// is still shorter than that. Equal values do not place. With compare 20, a time of 94 beats a
// 20th row of 95.
bool PlayerCondition::ShouldStoreRanking(const std::vector<RankingRow>& timeList,
                                         const std::vector<RankingRow>& scoreList, int clearTime, int totalScore,
                                         int compare) {
  // A depth below 1 counts as 1; otherwise depth - 1 would index before the first row.
  const auto depth = static_cast<std::size_t>(compare < 1 ? 1 : compare);
  if (timeList.size() < depth) return true;
  if (clearTime < timeList[depth - 1].clearTime) return true;
  if (scoreList.size() < depth) return true;
  // The best scores stand at the end: with 25 rows and depth 20, index 5 is the 20th best. The
  // size test above keeps this subtraction from wrapping around.
  return totalScore > scoreList[scoreList.size() - depth].score;
}

// Adds state that Reflect does not list. A missing ranking row is written as null, so the key is
// there either way.
void PlayerCondition::DumpExtra(nlohmann::json& out) const {
  out["maxEnegy"] = maxEnegy_;
  out["cancelTime"] = FloatJson(cancelTime_);
  if (nowRankingData)
    out["nowRankingData"] = {{"userName", nowRankingData->userName},
                             {"clearTime", nowRankingData->clearTime},
                             {"score", nowRankingData->score}};
  else out["nowRankingData"] = nullptr;
}

void PlayerCondition::Reflect(TypeBuilder<PlayerCondition>& b) {
  b.Field("isRocket", &PlayerCondition::isRocket)
      .Field("isRocketReady", &PlayerCondition::isRocketReady)
      .Field("isSticking", &PlayerCondition::isSticking)
      .Field("isRocketExit", &PlayerCondition::isRocketExit)
      .Field("isDeath", &PlayerCondition::isDeath)
      .Field("isGoal", &PlayerCondition::isGoal)
      .Field("isBoss", &PlayerCondition::isBoss)
      .Field("isGround", &PlayerCondition::isGround)
      .Field("isButtonRock", &PlayerCondition::isButtonRock)
      .Field("isPose", &PlayerCondition::isPose)
      .Field("isBossCancel", &PlayerCondition::isBossCancel)
      .Field("health", &PlayerCondition::health)
      .Field("enegy", &PlayerCondition::enegy)
      .Field("attack", &PlayerCondition::attack)
      .Field("invincible", &PlayerCondition::invincible)
      .Field("star", &PlayerCondition::star)
      .Field("attract", &PlayerCondition::attract)
      .Field("coin", &PlayerCondition::coin)
      .Field("gem", &PlayerCondition::gem)
      .Field("consEnegy", &PlayerCondition::consEnegy)
      .Field("COMPARE_RANKING", &PlayerCondition::COMPARE_RANKING)
      .Field("isTutorial", &PlayerCondition::isTutorial)
      .Field("isBounus", &PlayerCondition::isBounus)
      .Field("rw", &PlayerCondition::rw)
      .Field("mw", &PlayerCondition::mw)
      .Field("rankShowWindow", &PlayerCondition::rankShowWindow)
      .Field("poseButton", &PlayerCondition::poseButton)
      .Field("hitEffect", &PlayerCondition::hitEffect)
      .Field("player", &PlayerCondition::player)
      .Field("itemManager", &PlayerCondition::itemManager)
      .Operation("GameSet", &PlayerCondition::GameSet)
      .Operation("GameDeath", &PlayerCondition::GameDeath)
      .Operation("SendStageClearData", &PlayerCondition::SendStageClearData);
}

}  // namespace bh
