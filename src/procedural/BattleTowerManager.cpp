// Every template of the pool can be drawn (uniformly), so a longer list brings new enemy
// kinds into the tower; a floor with an empty pool places none and opens at once. Placed
// enemies join the stage's enemy registry like any enemy made during play.
#include "procedural/BattleTowerManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "stage/gimmicks/EnemyManager.h"

namespace bh {

namespace {
constexpr std::size_t MIN_POOL = 4;
}  // namespace

void BattleTowerManager::Start() {
  if (GameObject* g = Gate.get()) {
    gardPos = g->transform().position();
    movePos = gardPos - Vec3(GATE_TRAVEL, 0, 0);
  } else {
    Log::Warning("BattleTowerManager on \"" + gameObject().Path() + "\": no gate");
  }
  if (Enemy.size() < MIN_POOL)
    Log::Warning("BattleTowerManager on \"" + gameObject().Path() + "\": " + std::to_string(Enemy.size()) +
                 " enemy templates, at least 4 expected");
  // The stage's registry hands chasers the player and holds the floor's enemies with the rest.
  for (GameObject* up = gameObject().parent(); up && !registry_; up = up->parent()) registry_.Reset(up->GetComponent<EnemyManager>());
  stageEnemy.clear();
  PlaceEnemy(-ENEMY_SPACING);
  PlaceEnemy(ENEMY_SPACING);
}

void BattleTowerManager::PlaceEnemy(float dx) {
  if (Enemy.empty()) return;
  const TemplateRef& t = Enemy[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(Enemy.size())))];
  GameObject* e = world().Instantiate(t, transform().position() + Vec3(dx, 0, 0), {0, 0, 0}, &gameObject());
  if (!e) return;
  stageEnemy.emplace_back(e);
  if (EnemyManager* registry = registry_.get()) registry->SetInstantiateEnemy(e, nullptr);
}

void BattleTowerManager::Update() {
  if (GameObject* g = Gate.get(); g && gateOpen) {
    Vec3 p = g->transform().position();
    if (p.x > movePos.x) {
      p.x -= gardSpeed * world().time().deltaTime;
      g->transform().SetPosition(p);
    }
    if (g->transform().position().x <= movePos.x && g->transform().position() != movePos) g->transform().SetPosition(movePos);
  }
  bool allGone = true;
  for (const Ref<GameObject>& e : stageEnemy) allGone = allGone && !e;
  if (allGone) gateOpen = true;
}

void BattleTowerManager::Reflect(TypeBuilder<BattleTowerManager>& b) {
  b.Field("Enemy", &BattleTowerManager::Enemy)
      .Field("Gate", &BattleTowerManager::Gate)
      .Field("stageEnemy", &BattleTowerManager::stageEnemy)
      .Field("towerID", &BattleTowerManager::towerID)
      .Field("gateOpen", &BattleTowerManager::gateOpen)
      .Field("gardSpeed", &BattleTowerManager::gardSpeed)
      .Field("gardPos", &BattleTowerManager::gardPos)
      .Field("movePos", &BattleTowerManager::movePos);
}

}  // namespace bh
