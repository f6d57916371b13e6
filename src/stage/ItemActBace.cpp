/*
 * Start looks up the run state that the item belongs to, and Update uses it to pick the material
 * and to pull the item toward the player. Without a run state Update does nothing.
 */
#include "stage/ItemActBace.h"

#include <glm/geometric.hpp>

#include "platform/core/World.h"
#include "player/PlayerCondition.h"
#include "stage/StageContext.h"

namespace bh {

namespace {
// The middle of the player's drawn sprite (its renderer may sit on a child).
Vec2 SpriteCentre(const GameObject& player) {
  const SpriteRenderer* sr = player.GetComponentInChildren<SpriteRenderer>();
  return ToVec2((sr ? sr->gameObject() : player).transform().position());
}
}  // namespace

void ItemActBace::Start() { pc_.Reset(PlayerCondition::OfPiece(gameObject())); }

void ItemActBace::Update() {
  PlayerCondition* pc = pc_.get();
  if (!pc) return;
  if (SpriteRenderer* sr = GetComponent<SpriteRenderer>()) sr->material = pc->IsAimOrFly() ? stop : nomal;
  // Chests get the material change but are never pulled.
  if (Chest) return;
  const GameObject* player = stage::PlayerOf(*pc);
  if (!player) return;
  const Vec2 here = ToVec2(transform().position());
  // The radius is measured to the player's own transform, while the pull below aims at the sprite.
  // Once set, isAttract is not cleared here, so the item keeps chasing after the magnet ends or
  // the player moves away.
  if (pc->attract > 0.0f && glm::distance(here, ToVec2(player->transform().position())) < ATTRACT_RADIUS) isAttract = true;
  if (!isAttract) return;
  const Vec2 target = SpriteCentre(*player);
  const Vec2 d = target - here;
  const float len = glm::length(d);
  const float step = attractSpeed * world().time().deltaTime;
  // At speed 10 and a 0.02 s frame the step is 0.2, so an item 1 unit away covers a fifth of the
  // gap. When the step reaches the target the item lands on it, which prevents overshoot and a
  // division by zero.
  const Vec2 next = len <= step || len == 0.0f ? target : here + d * (step / len);
  transform().SetPosition(next);
}

void ItemActBace::Reflect(TypeBuilder<ItemActBace>& b) {
  b.Field("nomal", &ItemActBace::nomal)
      .Field("stop", &ItemActBace::stop)
      .Field("attractSpeed", &ItemActBace::attractSpeed)
      .Field("Chest", &ItemActBace::Chest)
      .Field("isAttract", &ItemActBace::isAttract);
}

}  // namespace bh
