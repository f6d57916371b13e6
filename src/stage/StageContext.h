#pragma once
// Lookups shared by the stage components: the run state on the stage root, the stage root
// of a placed piece, and the player record's easy-mode flag.
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/fwd.h"

namespace bh {

class PlayerCondition;
class SoundManager;
struct TemplateRef;

namespace stage {

/// `set` when given, else the stage root found by its name "GameManager" (HUD templates
/// cannot reference objects outside themselves).
[[nodiscard]] GameObject* StageRootOr(World& world, GameObject* set);
/// The same for a component asking every frame: the root found is kept in `found` (not a
/// reflected field) until it goes away, instead of searching the tree each time.
[[nodiscard]] GameObject* StageRootOr(World& world, GameObject* set, Ref<GameObject>& found);
/// The player record's easy mode; false while no record has been read.
[[nodiscard]] bool IsEasyMode(World& world);
/// The player character: the run state's `player`, else child 1 of its object.
[[nodiscard]] GameObject* PlayerOf(const PlayerCondition& pc);

/// What a placed item reaches on its stage root.
struct PieceContext {
  GameObject* root = nullptr;
  PlayerCondition* pc = nullptr;
  SoundManager* sound = nullptr;
  GameObject* player = nullptr;
};
[[nodiscard]] PieceContext ContextOf(const GameObject& piece);
/// Creates `effect` at a world position under `parent`; nullptr (logged) without a template.
GameObject* SpawnEffect(World& world, const TemplateRef& effect, const Vec3& position, GameObject* parent);
/// Creates `effect` on the player at local (0, 0.6, 0).
GameObject* SpawnOnPlayer(World& world, const TemplateRef& effect, const Vec3& position, GameObject* player);
/// The player record's stock of life-recovery items + 1, saved; false (logged) when no record
/// takes it.
bool AddRecoveryLifeItem(World& world);

}  // namespace stage
}  // namespace bh
