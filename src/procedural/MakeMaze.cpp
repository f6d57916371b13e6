/*
 * Turns a bonus stage's MazeGrid into blocks in the scene. Start reads the stage number, has the
 * grid carved, then runs GenerateMap and ChangeBrock in that order, because the second draws from
 * the candidates the first collects. The local blockList and the member candidateCells_ run in
 * parallel: entry i of one is the block that stands on the cell in entry i of the other.
 */
#include "procedural/MakeMaze.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "player/MainStatusManager.h"
#include "stage/gimmicks/BounusBlock.h"

namespace bh {

int MakeMaze::StageNumber() const {
  const MainStatusManager* status = MainStatusManager::Instance;
  return status ? status->stage : 0;
}

// Takes the carved grid's width once there is one, because MazeGrid raises even sizes: an m_width
// of 8 gives 9 columns, with column 4 at x = 0 and column 0 at −0.86 · 8 / 2 = −3.44.
Vec3 MakeMaze::CellPosition(int col, int row) const {
  const int w = maze_ ? maze_->width() : m_width;
  return {CELL * static_cast<float>(col) - CELL * static_cast<float>(w - 1) / 2.0f, CELL * static_cast<float>(row) + BOTTOM, 0.0f};
}

void MakeMaze::Start() {
  const int stage = StageNumber();
  if (!MainStatusManager::Instance) Log::Warning("MakeMaze: no MainStatusManager; the maze is built as no bonus stage");
  if (m_wall_deco_object.empty()) {
    Log::Error("MakeMaze on \"" + gameObject().Path() + "\": no wall block template; no maze");
    return;
  }
  maze_ = std::make_unique<MazeGrid>(m_width, m_height);
  maze_->DigMap(world().random());
  std::vector<Ref<BounusBlock>> blockList;
  GenerateMap(stage, blockList);
  ChangeBrock(blockList);
}

void MakeMaze::GenerateMap(int stage, std::vector<Ref<BounusBlock>>& blockList) {
  GameObject* ground = transform().Find("Ground") ? &transform().Find("Ground")->gameObject() : &gameObject();
  GameObject* item = transform().Find("Item") ? &transform().Find("Item")->gameObject() : &gameObject();
  const MazeGrid& m = *maze_;
  const bool roads = stage == 1 && !m_road_object.empty();
  if (stage == 1 && m_road_object.empty()) Log::Warning("MakeMaze: bonus stage 1 without a road object template");
  for (int row = 1; row <= m.height() - 2; ++row) {
    for (int col = 0; col < m.width(); ++col) {
      const Vec3 at = transform().TransformPoint(CellPosition(col, row));
      if (m.At(col, row) == MazeData::ROAD) {
        if (roads) world().Instantiate(m_road_object, at, {0, 0, 0}, item);
        continue;
      }
      GameObject* wall = world().Instantiate(m_wall_deco_object, at, {0, 0, 0}, ground);
      if (!wall) continue;
      // Opened blocks leave before the candidate test, so a destroyed wall never enters the draw.
      if (m.IsOpenedTop(col, row, stage)) {
        world().Destroy(wall);
        continue;
      }
      if (!m.IsKnockOutCandidate(col, row)) continue;
      if (BounusBlock* b = wall->GetComponent<BounusBlock>()) {
        blockList.emplace_back(b);
        candidateCells_.push_back(m.Index(col, row));
      } else {
        Log::Error("MakeMaze: the wall block template \"" + m_wall_deco_object.name + "\" carries no BounusBlock");
      }
    }
  }
}

// Draws without replacement: the drawn entry is erased from both lists at the same index, which
// keeps each block paired with its cell. When the candidates run out the loop stops and knocked_
// stays shorter.
void MakeMaze::ChangeBrock(std::vector<Ref<BounusBlock>>& blockList) {
  knocked_.clear();
  for (int i = 0; i < MazeGrid::KNOCK_OUT_COUNT; ++i) {
    if (blockList.empty()) {
      Log::Error("MakeMaze: only " + std::to_string(i) + " blocks could be knocked out of " +
                 std::to_string(MazeGrid::KNOCK_OUT_COUNT) + "; the maze is too small");
      break;
    }
    const auto at = static_cast<std::size_t>(world().random().Range(0, static_cast<int>(blockList.size())));
    if (BounusBlock* b = blockList[at].get()) b->ChangeCoin();
    knocked_.push_back(candidateCells_[at]);
    blockList.erase(blockList.begin() + static_cast<std::ptrdiff_t>(at));
    candidateCells_.erase(candidateCells_.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

void MakeMaze::Reflect(TypeBuilder<MakeMaze>& b) {
  b.Field("m_width", &MakeMaze::m_width)
      .Field("m_height", &MakeMaze::m_height)
      .Field("m_wall_deco_object", &MakeMaze::m_wall_deco_object)
      .Field("m_road_object", &MakeMaze::m_road_object);
}

}  // namespace bh
