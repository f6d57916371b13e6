#pragma once
// What both start windows do once the player may play: the stage's existence check, the
// life, and the configuration reload the stage loading waits for.
#include <string>

#include "platform/core/fwd.h"

namespace bh {

class PlayerData;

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

}  // namespace stage_start
}  // namespace bh
