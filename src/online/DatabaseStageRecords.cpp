/*
 * Passes a stage run's saves, clear stars and ranking queries on to the live DatabaseManager,
 * which is looked up again on every call because it can come and go. Without a manager a save does
 * nothing, while calls that return a value or take a callback report the absence. Gems travel the
 * other way, into the run state registered through RegisterPlayerCondition, which must come first.
 * Analytics events bypass the database and use the world's service.
 */
#include "online/DatabaseStageRecords.h"

#include "online/ClearTimeText.h"
#include "online/DatabaseManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Analytics.h"
#include "platform/services/RunRecording.h"
#include "player/PlayerCondition.h"

namespace bh {

// True says only that a manager exists; its player record may still be empty, so playerRecord()
// can return nullopt even then.
bool DatabaseStageRecords::available() const { return DatabaseManager::Instance != nullptr; }

std::optional<StageRecordService::PlayerRecord> DatabaseStageRecords::playerRecord() const {
  const DatabaseManager* m = DatabaseManager::Instance;
  if (!m || !m->playerData) return std::nullopt;
  const PlayerData& d = *m->playerData;
  return PlayerRecord{d.isEasyMode, d.useFullHealthItem, d.useStarItem, d.userName};
}

void DatabaseStageRecords::SaveUseFullHealthItem() {
  if (DatabaseManager* m = DatabaseManager::Instance; m && m->playerData) m->playerData->SaveUseFullHealthItem();
}

void DatabaseStageRecords::SaveUseStarItem() {
  if (DatabaseManager* m = DatabaseManager::Instance; m && m->playerData) m->playerData->SaveUseStarItem();
}

void DatabaseStageRecords::ClearUseFullHealthItem() {
  // Saved: a flag cleared in memory only would ready the used item again at the next start.
  if (DatabaseManager* m = DatabaseManager::Instance; m && m->playerData) {
    // The save call takes no value, so the flag has to be changed before it.
    m->playerData->useFullHealthItem = false;
    m->playerData->SaveUseFullHealthItem();
  }
}

void DatabaseStageRecords::ClearUseStarItem() {
  if (DatabaseManager* m = DatabaseManager::Instance; m && m->playerData) {
    m->playerData->useStarItem = false;
    m->playerData->SaveUseStarItem();
  }
}

// True means the count was raised in memory and its save requested; false means there was no
// record and nothing was granted.
bool DatabaseStageRecords::AddRecoveryLifeItem() {
  DatabaseManager* m = DatabaseManager::Instance;
  if (!m || !m->playerData) return false;
  ++m->playerData->recoveryLifeItemNum;
  m->playerData->SaveRecoveryLifeItemNum();
  return true;
}

// A later registration replaces the earlier one, so gems go to the latest run state.
void DatabaseStageRecords::RegisterPlayerCondition(PlayerCondition* pc) {
  pc_.Reset(pc);
}

void DatabaseStageRecords::SaveClearStar(int chapter, int stage, bool star1, bool star2, bool star3) {
  if (DatabaseManager* m = DatabaseManager::Instance)
    m->SaveClearStar(std::to_string(chapter), std::to_string(stage), star1, star2, star3);
}

// onDone gets nullptr on failure, but a pointer to an empty vector when the ranking loaded without
// entries.
void DatabaseStageRecords::SetupRankingData(int chapter, int stage, RankingType type, RankingCallback onDone) {
  DatabaseManager* m = DatabaseManager::Instance;
  if (!m) {
    onDone(nullptr);
    return;
  }
  const bool time = type == RankingType::TIME;
  Ref<DatabaseManager> db(m);
  m->SetupRankingData(std::to_string(chapter), std::to_string(stage),
                      time ? RankingData::RankingDataType::TIME : RankingData::RankingDataType::SCORE,
                      [db, time, onDone] {
                        // The manager may be gone by the time the answer comes, so the Ref is
                        // asked again here instead of using the captured call's pointer.
                        DatabaseManager* mm = db.get();
                        // The two branches differ in kind, so this binds to a copy of the list
                        // that lives until the lambda ends.
                        const auto& list = mm ? (time ? mm->rankingTimeDataList : mm->rankingScoreDataList)
                                              : std::optional<RankingDataList>{};
                        if (!list) {
                          onDone(nullptr);
                          return;
                        }
                        std::vector<RankingRow> rows;
                        for (const RankingClientData& r : list->list) {
                          int seconds = 0;
                          if (time) {
                            auto parsed = ClearTimeFromText(r.clearTime);
                            // One unreadable time rejects the whole ranking, so no row is shown
                            // with a false time of 0. Score rows skip the parsing and keep 0
                            // seconds.
                            if (!parsed) {
                              Log::Error("unreadable clear time \"" + r.clearTime + "\" in the time ranking");
                              onDone(nullptr);
                              return;
                            }
                            seconds = *parsed;
                          }
                          rows.push_back({r.userName, seconds, r.score});
                        }
                        // The rows are local to this lambda: a receiver that needs them after the
                        // call must copy them.
                        onDone(&rows);
                      });
}

void DatabaseStageRecords::SaveRankingData(int chapter, int stage, const std::string& userName, int clearTime,
                                           int score) {
  DatabaseManager* m = DatabaseManager::Instance;
  if (!m) return;
  // The entry carries the run's replay when the run keeps one (a replayable run).
  std::string replay;
  if (const IRunRecording* run = world_.services().Get<IRunRecording>())
    replay = run->PackedReplay().value_or(std::string());
  m->SaveRankingData(std::to_string(chapter), std::to_string(stage), userName, clearTime, score, replay);
}

void DatabaseStageRecords::SendEvent(const std::string& name, const AnalyticsParams& params) {
  IAnalytics* a = world_.services().Get<IAnalytics>();
  if (!a) {
    Log::Warning("no analytics service for " + name);
    return;
  }
  a->LogEvent(name, params);
}

// False tells the caller that no run state took the gems, either because none was registered or
// because it is gone.
bool DatabaseStageRecords::AddStageGem(int gems) {
  PlayerCondition* pc = pc_.get();
  if (!pc) return false;
  pc->gem += gems;
  return true;
}

}  // namespace bh
