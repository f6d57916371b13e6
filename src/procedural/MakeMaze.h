#pragma once
// The maze bonus stage: when the stage starts, carves a maze (MazeGrid), builds its wall
// blocks under the child "Ground" and, in bonus stage 1, a road object on every road cell
// under the child "Item"; bonus stage 2 opens the top built row; then 69 inner wall blocks
// are knocked out (a coin in their place in bonus stage 1).
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "procedural/MazeGrid.h"

namespace bh {

class BounusBlock;

class MakeMaze : public Component {
 public:
  using MazeData = MazeGrid::MazeData;
  static constexpr float CELL = 0.86f;     ///< world units between cells
  static constexpr float BOTTOM = -2.46f;  ///< y of row 0

  int m_width = 9;
  int m_height = 9;
  TemplateRef m_wall_deco_object;  ///< a wall block, carrying a BounusBlock
  TemplateRef m_road_object;       ///< laid on road cells in bonus stage 1

  void Start() override;

  /// The carved maze; nullptr before the stage started.
  [[nodiscard]] const MazeGrid* maze() const noexcept { return maze_.get(); }
  /// Cell indexes of the blocks knocked out, in draw order.
  [[nodiscard]] const std::vector<int>& knockedOut() const noexcept { return knocked_; }
  /// Where cell (col, row) is shown, relative to the maze object.
  [[nodiscard]] Vec3 CellPosition(int col, int row) const;

  static void Reflect(TypeBuilder<MakeMaze>& b);

 private:
  /// The current bonus stage number (the game status object's stage), 0 when unknown.
  [[nodiscard]] int StageNumber() const;
  void GenerateMap(int stage, std::vector<Ref<BounusBlock>>& blockList);
  void ChangeBrock(std::vector<Ref<BounusBlock>>& blockList);

  std::unique_ptr<MazeGrid> maze_;
  std::vector<int> candidateCells_;  ///< cell of each blockList entry
  std::vector<int> knocked_;
};

}  // namespace bh
