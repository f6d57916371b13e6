/*
 * The chest moves through two flags: Update raises isAvailable once the target is reached, and a
 * player touch after that raises isOpen, pays the reward and reports the clear. From then on
 * Update drains energy instead of checking the target.
 */
#include "stage/ItemAct_BounusChest.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "player/MainStatusManager.h"
#include "player/PlayerCondition.h"
#include "stage/ItemActBace.h"
#include "stage/ScoreManager.h"
#include "stage/SoundManager.h"
#include "stage/StageContext.h"

namespace bh {

void ItemAct_BounusChest::Update() {
  // The second test avoids asking for destruction again while the flag stays set.
  if (destroy && !gameObject().IsDestroyRequested()) world().Destroy(&gameObject());
  const stage::PieceContext ctx = stage::ContextOf(gameObject());
  if (!ctx.pc) return;
  if (isOpen) {
    // A 0.02 s frame takes 80 * 0.02 = 1.6 energy.
    ctx.pc->enegy -= ENEGY_DRAIN * world().time().deltaTime;
    return;
  }
  if (isAvailable) return;
  const ScoreManager* score = ctx.root->GetComponent<ScoreManager>();
  // With a score target but no ScoreManager on the root the chest stays closed; the coin count is
  // not used as a substitute.
  const bool reached = clearScore > 0 ? (score && score->totalPoint >= clearScore)
                                      : ctx.pc->coin >= BONUS_STAGE_CLEAR_COIN_NUM;
  if (!reached) return;
  isAvailable = true;
  // The new looks are handed to the item base, whose Update applies them. Both entries are needed,
  // so a shorter list keeps the old look.
  if (ItemActBace* base = GetComponent<ItemActBace>(); base && mt.size() >= 2) {
    base->nomal = mt[0];
    base->stop = mt[1];
  }
}

void ItemAct_BounusChest::OnTriggerEnter2D(Collider2D& other) {
  if (!isAvailable || isOpen || !other.gameObject().CompareTag("Player")) return;
  const stage::PieceContext ctx = stage::ContextOf(gameObject());
  if (!ctx.pc) return;
  isOpen = true;
  if (ctx.sound) ctx.sound->ItemPickup();
  const int bonusStage = MainStatusManager::Instance ? MainStatusManager::Instance->stage : 0;
  // Stage 2 pays a recovery item and stage 1 a gem. Any other stage, or a missing status instance,
  // which counts as 0, pays nothing but still ends the run.
  if (bonusStage == 2) stage::AddRecoveryLifeItem(world());
  else if (bonusStage == 1) ++ctx.pc->gem;
  if (Animator* a = GetComponent<Animator>()) a->SetBool("Open", true);
  // The goal flag is raised before the report is sent, in the same order as at the goal gate.
  ctx.pc->isGoal = true;
  ctx.pc->SendStageClearData();
}

void ItemAct_BounusChest::Reflect(TypeBuilder<ItemAct_BounusChest>& b) {
  b.Field("mt", &ItemAct_BounusChest::mt)
      .Field("destroy", &ItemAct_BounusChest::destroy)
      .Field("clearScore", &ItemAct_BounusChest::clearScore)
      .Field("isAvailable", &ItemAct_BounusChest::isAvailable)
      .Field("isOpen", &ItemAct_BounusChest::isOpen);
}

}  // namespace bh
