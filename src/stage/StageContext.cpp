/*
 * Resolves the objects that stage components share, starting from the stage root, and creates
 * effects relative to the player. ContextOf chains the lookups from root to run state to player,
 * and SpawnOnPlayer builds on SpawnEffect. Results can be null, so callers have to check them.
 */
#include "stage/StageContext.h"

#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/core/Log.h"
#include "player/PlayerCondition.h"
#include "stage/SoundManager.h"
#include "player/StageRecordService.h"

namespace bh::stage {

GameObject* StageRootOr(World& world, GameObject* set) { return set ? set : world.Find("GameManager"); }

// An explicit `set` wins and is not stored in `found`; a failed search leaves `found` invalid, so
// the next call searches again.
GameObject* StageRootOr(World& world, GameObject* set, Ref<GameObject>& found) {
  if (set) return set;
  if (!found.valid()) found.Reset(world.Find("GameManager"));
  return found.get();
}

bool IsEasyMode(World& world) {
  const StageRecordService* rec = world.services().Get<StageRecordService>();
  if (!rec) return false;
  auto record = rec->playerRecord();
  return record && record->isEasyMode;
}

GameObject* PlayerOf(const PlayerCondition& pc) {
  // The fallback depends on child order: the player must be the second child.
  if (GameObject* p = pc.player.get()) return p;
  return pc.gameObject().GetChild(1);
}

PieceContext ContextOf(const GameObject& piece) {
  PieceContext c;
  c.root = PlayerCondition::StageRootOf(piece);
  // Order matters: pc is looked up on root, and player is derived from pc.
  c.pc = PlayerCondition::On(c.root);
  if (c.root) c.sound = c.root->GetComponent<SoundManager>();
  if (c.pc) c.player = PlayerOf(*c.pc);
  return c;
}

GameObject* SpawnEffect(World& world, const TemplateRef& effect, const Vec3& position, GameObject* parent) {
  if (effect.empty()) return nullptr;
  return world.Instantiate(effect, position, Vec3(0, 0, 0), parent);
}

GameObject* SpawnOnPlayer(World& world, const TemplateRef& effect, const Vec3& position, GameObject* player) {
  GameObject* e = SpawnEffect(world, effect, position, player);
  // Replaces the spawn position; without a player the effect stays at `position`.
  if (e && player) e->transform().SetLocalPosition(Vec3(0.0f, 0.6f, 0.0f));
  return e;
}

bool AddRecoveryLifeItem(World& world) {
  StageRecordService* rec = world.services().Get<StageRecordService>();
  if (!rec || !rec->AddRecoveryLifeItem()) {
    Log::Warning("no player database to take the life-recovery item");
    return false;
  }
  return true;
}

}  // namespace bh::stage
