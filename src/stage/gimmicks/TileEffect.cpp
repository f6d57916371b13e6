/*
 * Resolves the tile renderer and the player condition once at start, then sets the material every
 * frame.
 */
#include "stage/gimmicks/TileEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/TilemapRenderer.h"
#include "player/PlayerCondition.h"
#include "stage/gimmicks/GimmickLinks.h"

namespace bh {

void TileEffect::Start() {
  tiles_.Reset(GetComponent<TilemapRenderer>());
  if (GameObject* gm = gameManager.get()) pc_.Reset(gm->GetComponent<PlayerCondition>());
  // Only a warning: Update treats a missing condition as running, so the tiles keep the nomal
  // material.
  if (!pc_) Log::Warning("TileEffect on \"" + gameObject().Path() + "\": gameManager has no PlayerCondition");
}

void TileEffect::Update() {
  if (TilemapRenderer* t = tiles_.get()) t->material = (pc_ && pc_->IsAimOrFly()) ? stop : nomal;
}

}  // namespace bh
