/*
 * Start hands the block's decorations to the block's parent, so they outlive the block when
 * ChangeCoin destroys it.
 */
#include "stage/gimmicks/BounusBlock.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "player/MainStatusManager.h"

namespace bh {

void BounusBlock::Start() {
  GameObject& g = gameObject();
  for (int i = 0; i < DECORATIONS; ++i) {
    // Index 1 is right on every pass: reparenting removes that child, and the next one moves into
    // its place. Child 0 stays with the block.
    GameObject* deco = g.GetChild(1);
    if (!deco) {
      Log::Warning("BounusBlock on \"" + g.Path() + "\": fewer than four decorations");
      return;
    }
    if (SpriteRenderer* sr = deco->GetComponent<SpriteRenderer>(); sr && !spImage.empty())
      sr->sprite = spImage[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(spImage.size())))];
    deco->SetParent(g.parent());
  }
}

void BounusBlock::ChangeCoin() {
  const MainStatusManager* status = MainStatusManager::Instance;
  if (status && status->stage == 1 && !coin.empty())
    world().Instantiate(coin, transform().position(), {0, 0, 0}, gameObject().parent());
  // Runs on any stage, with or without a coin.
  if (!gameObject().IsDestroyRequested()) world().Destroy(&gameObject());
}

}  // namespace bh
