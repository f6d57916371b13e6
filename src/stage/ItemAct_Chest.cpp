/*
 * Start decides once whether this chest stays or is replaced by the risky one. A chest that stays
 * waits for the player's touch, which draws the reward, applies it to the run state and passes the
 * outcome to the animator. Update only removes the object once `destroy` is set.
 */
#include "stage/ItemAct_Chest.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "player/MainStatusManager.h"
#include "player/PlayerCondition.h"
#include "stage/SoundManager.h"
#include "stage/StageContext.h"

namespace bh {

void ItemAct_Chest::Start() {
  if (Animator* a = GetComponent<Animator>()) a->SetInteger("Rare", Rare);
  // The upper bound is exclusive, so the draw is 1 to 100 and a rate of 30 swaps on 30 of the 100
  // values. A rate of 0 never swaps. The number is drawn in easy mode too, although no swap
  // follows there.
  const int draw = world().random().Range(1, 101);
  if (draw <= chestChangeRate && !stage::IsEasyMode(world())) {
    if (highRiskChestTemplate.empty()) {
      Log::Warning("ItemAct_Chest: no risky chest template; the chest stays");
      return;
    }
    // The replacement takes over position, rotation and parent, so it stays in the same branch of
    // the scene.
    world().Instantiate(highRiskChestTemplate, transform().position(), transform().eulerAngles(), gameObject().parent());
    world().Destroy(&gameObject());
  }
}

void ItemAct_Chest::Update() {
  if (destroy && !gameObject().IsDestroyRequested()) world().Destroy(&gameObject());
}

void ItemAct_Chest::OnTriggerEnter2D(Collider2D& other) {
  // A chest already swapped in Start may still receive a touch before it is gone; the destroy test
  // keeps it from paying out beside its replacement.
  if (isOpen || gameObject().IsDestroyRequested() || !other.gameObject().CompareTag("Player")) return;
  const stage::PieceContext ctx = stage::ContextOf(gameObject());
  if (!ctx.pc) return;
  isOpen = true;
  PlayerCondition& pc = *ctx.pc;
  if (ctx.sound) ctx.sound->ItemPickup();
  // Gives 1, 2 or 3; 1 is the coin reward in the last branch.
  item = world().random().Range(1, 4);
  Log::Info("Chest: " + std::to_string(item));
  const TemplateRef* effect = nullptr;
  if (item == 3) {
    if (ctx.sound) ctx.sound->ItemPickup();
    // In easy mode a star draw still plays the sound and the opening animation, but grants nothing
    // and leaves `effect` null, so no effect is spawned.
    if (!stage::IsEasyMode(world())) {
      pc.invincible = STAR_TIME;
      pc.star = STAR_TIME;
      // Energy is filled to the same constant the energy gauge uses as its maximum.
      pc.enegy = static_cast<float>(MainStatusManager::ENERGY);
      effect = &starEffect;
    }
  } else if (item == 2) {
    if (ctx.sound) ctx.sound->ItemPickup();
    // Health 3 becomes 4 and 4 stays as it is; the barrier effect is shown in both cases.
    if (pc.health <= 3) ++pc.health;
    effect = &barrierEffect;
  } else {
    if (ctx.sound) ctx.sound->CoinPickup();
    pc.coin += coinBounus;
    effect = &coinEffect;
  }
  if (effect) stage::SpawnOnPlayer(world(), *effect, transform().position(), ctx.player);
  if (Animator* a = GetComponent<Animator>()) {
    // The outcome is set before "Open", so the animator already has it when the opening begins.
    a->SetInteger("Item", item);
    a->SetBool("Open", true);
  }
}

void ItemAct_Chest::Reflect(TypeBuilder<ItemAct_Chest>& b) {
  b.Field("Rare", &ItemAct_Chest::Rare)
      .Field("coinBounus", &ItemAct_Chest::coinBounus)
      .Field("gemBounus", &ItemAct_Chest::gemBounus)
      .Field("starEffect", &ItemAct_Chest::starEffect)
      .Field("barrierEffect", &ItemAct_Chest::barrierEffect)
      .Field("coinEffect", &ItemAct_Chest::coinEffect)
      .Field("chestChangeRate", &ItemAct_Chest::chestChangeRate)
      .Field("highRiskChestTemplate", &ItemAct_Chest::highRiskChestTemplate)
      .Field("destroy", &ItemAct_Chest::destroy)
      .Field("isOpen", &ItemAct_Chest::isOpen)
      .Field("item", &ItemAct_Chest::item);
}

}  // namespace bh
