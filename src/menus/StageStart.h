#pragma once
// What both start windows do once the player may play: the stage's existence check, the
// life, and the configuration reload the stage loading waits for.
#include <functional>
#include <string>

#include "platform/core/fwd.h"

namespace bh {

class PlayerData;
class StageBundleLoad;

namespace stage_start {

/// Chapters 1 and 2 ship as scenes named chapter "-" stage; later ones are downloaded.
inline constexpr int LAST_SHIPPED_CHAPTER = 2;

/// The player record, nullptr before it has arrived.
[[nodiscard]] PlayerData* Record();
/// False (logged) when a stage shipped with the application is not in this build, so that
/// nothing is spent on a start that cannot load. Downloaded stages are checked when fetched.
[[nodiscard]] bool StageAvailable(World& world, int chapter, int stage);
/// One life through the life counter, or from the record when the scene has none.
void SpendLife(const GameObject* lcm);
/// `CacheManager.Reloaded` = false and the reload started.
void RestartReload();
/// A started stage that did not load gives its life back (through the life counter, else
/// the record), logged, and the load-error window says so when `loader` has one.
void GiveLifeBack(World& world, StageBundleLoad* loader, const std::string& stageName);
/// What a loader calls when the stage it was asked for does not come.
[[nodiscard]] std::function<void()> LifeBackWhenNotLoaded(StageBundleLoad& loader, std::string stageName);

}  // namespace stage_start
}  // namespace bh
