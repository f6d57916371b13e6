/*
 * Puts the sprite matching a tile's shape id on its renderer; the id must be set before Render is
 * called, as changing the field alone shows nothing.
 */
#include "procedural/AutoTileRender.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

void AutoTileRender::Reflect(TypeBuilder<AutoTileRender>& b) {
  b.Field("tile", &AutoTileRender::tile);
  b.Field("groundID", &AutoTileRender::groundID);
  b.Field("tileID", &AutoTileRender::tileID);
  b.Field("isBack", &AutoTileRender::isBack);
  b.Operation("Render", &AutoTileRender::Render);
}

void AutoTileRender::Render() {
  // A bad id leaves both the sprite and the children as they were.
  if (tileID < 0 || tileID >= TILE_COUNT) {
    Log::Error("AutoTileRender: tile id " + std::to_string(tileID) + " on \"" + gameObject().name() + "\" is not 0 … 12");
    return;
  }
  if (auto* sr = GetComponent<SpriteRenderer>()) {
    // The list may hold fewer than 13 sprites; a missing one keeps the old sprite and logs a
    // warning.
    if (static_cast<std::size_t>(tileID) < tile->size()) sr->sprite = (*tile)[static_cast<std::size_t>(tileID)];
    else Log::Warning("AutoTileRender: \"" + gameObject().name() + "\" has no sprite for id " + std::to_string(tileID));
  }
  if (tileID == 0 && !isBack && gameObject().childCount() > 0) world().Destroy(gameObject().GetChild(0));
}

}  // namespace bh
