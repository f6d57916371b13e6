/*
 * Snapshots what a stage run starts from and puts it back. CaptureStageStart gathers the chapter,
 * mode, readied items, clock and draw count from the managers, the record service and the world.
 * RestoreStageStart writes the same fields back, the mode and items straight into the player data.
 * The managers must exist by then, since a missing one has its fields skipped.
 */
#include "app/StageStart.h"

#include "online/DatabaseManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "player/MainStatusManager.h"
#include "player/StageRecordService.h"

namespace bh {

StageStartState CaptureStageStart(World& world) {
  StageStartState s;
  if (const MainStatusManager* m = MainStatusManager::Instance) {
    s.chapter = m->chapter;
    s.stage = m->stage;
    s.debugStage = m->debugStage();
  }
  const StageRecordService* records = world.services().Get<StageRecordService>();
  if (auto record = records && records->available() ? records->playerRecord() : std::nullopt) {
    s.easyMode = record->isEasyMode;
    s.fullHealthItem = record->useFullHealthItem;
    s.starItem = record->useStarItem;
  }
  const TimeState& t = world.time();
  s.time = t.time;
  s.fixedTime = t.fixedTime;
  s.frame = t.frameCount;
  s.draws = world.random().drawCount();
  return s;
}

void RestoreStageStart(World& world, const StageStartState& s) {
  if (MainStatusManager* m = MainStatusManager::Instance) {
    m->chapter = s.chapter;
    m->stage = s.stage;
    m->SetDebugStage(s.debugStage);
  }
  if (DatabaseManager* db = DatabaseManager::Instance; db && db->playerData) {
    db->playerData->isEasyMode = s.easyMode;
    db->playerData->useFullHealthItem = s.fullHealthItem;
    db->playerData->useStarItem = s.starItem;
  } else {
    Log::Warning("a stage run's start: no player record to ready its items and mode in");
  }
  TimeState& t = world.time();
  t.time = s.time;
  // The state holds one game time, so the real-time clock starts from that as well.
  t.realtimeSinceStartup = s.time;
  t.fixedTime = s.fixedTime;
  t.frameCount = s.frame;
  // The source is the replay's seed's; the draws the menus took before the stage are taken again.
  RandomSource& random = world.random();
  // Seeding again drops whatever this world has drawn already. With draws = 3, the stage's first
  // draw is then the fourth number of the seed's sequence.
  random.Seed(random.seed());
  for (std::uint64_t i = 0; i < s.draws; ++i) (void)random.NextU64();
}

}  // namespace bh
