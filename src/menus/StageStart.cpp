/*
 * Handles what a stage start costs: the check that the stage exists, the life taken, the
 * configuration reload, and the life returned if the stage does not come. Taking and returning a
 * life both try the scene's life counter first and fall back to the player record, which is then
 * saved.
 */
#include "menus/StageStart.h"

#include "content/CacheManager.h"
#include "content/StageBundleLoad.h"
#include "content/StageFetch.h"
#include "online/DatabaseManager.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "player/ComponentLink.h"

namespace bh::stage_start {

namespace {
constexpr const char* LIFE_RETURNED_KEY = "LOAD_ERROR_LIFE_RETURNED";
}  // namespace

PlayerData* Record() {
  DatabaseManager* db = DatabaseManager::Instance;
  return db && db->playerData ? &*db->playerData : nullptr;
}

bool StageAvailable(World& world, int chapter, int stage) {
  if (chapter > LAST_SHIPPED_CHAPTER) return true;
  const std::string name = StageFetch::ChapterSceneName(chapter, stage);
  // The lookup serves only as a test: its result is dropped, and a ContentError means the stage is
  // absent.
  try {
    (void)world.content().ResolveScene(name);
    return true;
  } catch (const ContentError&) {
    Log::Warning("stage " + name + " is not part of this build; it is not started and no life is spent");
    return false;
  }
}

void SpendLife(const GameObject* lcm) {
  // When the counter took the call, the record must not be charged as well.
  if (link::CallOn(lcm, "useLives")) return;
  PlayerData* record = Record();
  if (!record || record->life <= 0) return;
  Log::Warning("no life counter in the scene; the life is taken from the record");
  record->life -= 1;
  record->SaveLife();
}

void RestartReload() {
  CacheManager* cm = CacheManager::Instance;
  if (!cm) {
    Log::Warning("no configuration manager to reload before the stage");
    return;
  }
  // Cleared before the reload starts, so that a true left by an earlier load is not taken for this
  // one's.
  cm->Reloaded = false;
  cm->Reload(true);
}

void GiveLifeBack(World& world, StageBundleLoad* loader, const std::string& stageName) {
  Log::Warning("stage " + stageName + " did not load; the life it used is given back");
  if (!link::Call(link::Find(world, "LivesCountManager"), "healLives")) {
    if (PlayerData* record = Record()) {
      record->life += 1;
      record->SaveLife();
    }
  }
  if (loader) loader->SetErrorMessage(LIFE_RETURNED_KEY);
}

std::function<void()> LifeBackWhenNotLoaded(StageBundleLoad& loader, std::string stageName) {
  Ref<StageBundleLoad> l(&loader);
  // The name is moved into the callback, which may run long after the caller's string is gone.
  return [l, name = std::move(stageName)] {
    if (StageBundleLoad* sbl = l.get()) GiveLifeBack(sbl->world(), sbl, name);
  };
}

}  // namespace bh::stage_start
