/*
 * Stacks tower floors upward, staying FLOORS_AHEAD floors ahead of the player. The counter tower
 * is the number of the newest floor, and both the next floor's height and the climb that triggers
 * it are worked out from it. Start builds the first batch, then Update adds at most one floor per
 * frame.
 */
#include "procedural/BattleTowerCreate.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "procedural/BattleTowerManager.h"

namespace bh {

void BattleTowerCreate::Start() {
  if (!Player) {
    // Searches the children of each ancestor in turn, nearest first, and stops climbing after the
    // first level that has a match.
    for (GameObject* up = gameObject().parent(); up && !Player; up = up->parent())
      for (const auto& child : up->children())
        if (child->name() == "player_Tate") Player.Reset(child.get());
  }
  if (!Player) Log::Warning("BattleTowerCreate on \"" + gameObject().Path() + "\": no player; only the first floors are built");
  for (int i = 0; i < FLOORS_AHEAD; ++i) AddFloor();
}

void BattleTowerCreate::Update() {
  const GameObject* p = Player.get();
  if (p && p->transform().position().y > FLOOR_HEIGHT * static_cast<float>(tower - FLOORS_AHEAD)) AddFloor();
}

void BattleTowerCreate::AddFloor() {
  // Tested before the counter rises, so a missing template uses up no floor number.
  if (ButtleTower.empty()) {
    Log::Error("BattleTowerCreate on \"" + gameObject().Path() + "\": no floor template");
    return;
  }
  // Raised first so that the floor's height and its towerID use the same number.
  ++tower;
  GameObject* floor = world().Instantiate(ButtleTower, {0.0f, FLOOR_HEIGHT * static_cast<float>(tower) + BASE_Y, 0.0f},
                                          {0, 0, 0}, &gameObject());
  if (!floor) return;
  if (auto* m = floor->GetComponent<BattleTowerManager>()) m->towerID = tower;
  else Log::Error("BattleTowerCreate: the floor template \"" + ButtleTower.name + "\" carries no BattleTowerManager");
}

void BattleTowerCreate::Reflect(TypeBuilder<BattleTowerCreate>& b) {
  b.Field("ButtleTower", &BattleTowerCreate::ButtleTower)
      .Field("Player", &BattleTowerCreate::Player)
      .Field("tower", &BattleTowerCreate::tower)
      .Operation("AddFloor", &BattleTowerCreate::AddFloor);
}

}  // namespace bh
