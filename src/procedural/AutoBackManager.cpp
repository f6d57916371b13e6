/*
 * Grows a 16-column backdrop upward as two solid blocks of random width and length reaching in
 * from the sides. Grow is the single step: Create builds row hight_ and shapes the row beneath it,
 * then Check draws new blocks for the rows to come. Start repeats that step up to START_ROWS rows,
 * and Update runs it at most once per frame. The held rows are a sliding window, so firstRow_ must
 * be subtracted from a row number before it indexes rows_.
 */
#include "procedural/AutoBackManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "procedural/TowerGenerator.h"

namespace bh {

void AutoBackManager::Reflect(TypeBuilder<AutoBackManager>& b) {
  b.Field("Player", &AutoBackManager::Player);
  b.Field("backTile", &AutoBackManager::backTile);
  b.Field("tile", &AutoBackManager::tile);
  b.Field("keepRows", &AutoBackManager::keepRows);
}

void AutoBackManager::Start() {
  started_ = true;
  if (backTile.empty()) Log::Warning("AutoBackManager: \"" + gameObject().name() + "\" has no backTile; the layer stays empty");
  while (hight_ < START_ROWS) Grow();
}

// A range of n drawn by Check holds for the next n rows: a 2 drawn after row 0 is 1 after the
// decrement, 0 after row 1, and is replaced once row 2 is built.
void AutoBackManager::Grow() {
  Create();
  Check();
  ++hight_;
  --rightRange_;
  --leftRange_;
}

GameObject* AutoBackManager::FindPlayer() const { return player_.Find(world(), Player); }

void AutoBackManager::Update() {
  if (!started_) return;
  GameObject* player = FindPlayer();
  if (!player) return;
  const float py = player->transform().position().y - transform().position().y;
  // With 40 rows the threshold is 16 - 24 = -8, so a player at height 0 adds a row per frame until
  // there are 60.
  if (py > 0.4f * static_cast<float>(hight_) - 24.0f) Grow();
  if (keepRows <= 0) return;
  // Never fewer than three rows: shaping reads two rows back.
  while (static_cast<int>(rows_.size()) > std::max(3, keepRows)) {
    for (Cell& c : rows_.front())
      if (GameObject* g = c.obj.get()) world().Destroy(g);
    rows_.pop_front();
    ++firstRow_;
  }
}

void AutoBackManager::Create() {
  const int r = hight_;
  rows_.emplace_back();
  Row& row = rows_.back();
  const Vec3 base = transform().position();
  for (int c = 0; c < 16; ++c) {
    // Widths 5 and 3 fill columns 0 to 4 and 13 to 15; overlapping widths still give one tile per
    // cell. Both are 0 for row 0, which stays open.
    if (c < rightWide_ || c > 15 - leftWide_) {
      row[static_cast<std::size_t>(c)].solid = true;
      if (!backTile.empty())
        row[static_cast<std::size_t>(c)].obj = world().Instantiate(
            backTile, Vec3(base.x + 0.4f * static_cast<float>(c) - 3.0f, base.y + 0.3f * static_cast<float>(r) - 4.8f, base.z),
            Vec3(0, 0, 0), &gameObject());
    }
    ++groundId_;
  }
  // Shaping reads the rows on both sides, so it trails by one row; row 0 has none below it and is
  // skipped.
  if (r > 1) Render(r - 1);
}

void AutoBackManager::Check() {
  if (rightRange_ == 0) {
    rightWide_ = Random::Range(1, 12);
    rightRange_ = Random::Range(2, 16);
  }
  if (leftRange_ == 0) {
    leftRange_ = Random::Range(2, 16);
    leftWide_ = Random::Range(1, 12);
  }
}

bool AutoBackManager::Solid(int row, int c) const {
  // Columns past either edge count as solid, so an edge tile is shaped as if the block went on.
  if (c < 0 || c > 15) return true;
  return rows_[static_cast<std::size_t>(row - firstRow_)][static_cast<std::size_t>(c)].solid;
}

void AutoBackManager::Render(int q) {
  Row& row = rows_[static_cast<std::size_t>(q - firstRow_)];
  for (int c = 0; c < 16; ++c) {
    Cell& cell = row[static_cast<std::size_t>(c)];
    if (!cell.solid) continue;
    const std::array<bool, 8> n{Solid(q + 1, c - 1), Solid(q + 1, c), Solid(q + 1, c + 1), Solid(q, c - 1),
                                Solid(q, c + 1),     Solid(q - 1, c - 1), Solid(q - 1, c), Solid(q - 1, c + 1)};
    cell.id = TowerGenerator::AtrSetter(n, 0);
    GameObject* g = cell.obj.get();
    if (!g) continue;
    if (auto* sr = g->GetComponent<SpriteRenderer>()) {
      if (static_cast<std::size_t>(cell.id) < tile.size()) sr->sprite = tile[static_cast<std::size_t>(cell.id)];
      else Log::Warning("AutoBackManager: no sprite for id " + std::to_string(cell.id));
    }
  }
}

int AutoBackManager::ShapeAt(int row, int column) const {
  if (row < firstRow_ || row >= firstRow_ + static_cast<int>(rows_.size()) || column < 0 || column > 15) return -1;
  return rows_[static_cast<std::size_t>(row - firstRow_)][static_cast<std::size_t>(column)].id;
}

void AutoBackManager::DumpExtra(nlohmann::json& out) const {
  out["hight"] = hight_;
  out["heldRows"] = rows_.size();
}

}  // namespace bh
