// The walk keeps a stack of the rooms it stands on: a step pushes the room entered, a dead
// end pops the top (first the room itself, then its predecessor) and tries again from the
// room below. It ends when every room has been reached, so the roads form one tree. The
// start room is not on the stack: an emptied stack walks back to it, which only a maze one
// room wide needs (its start room can have unvisited rooms on both sides).
#include "procedural/MazeGrid.h"

#include <array>
#include <tuple>
#include <utility>

#include "platform/core/Random.h"

namespace bh {

namespace {
int Odd(int n) { return n < 3 ? 3 : (n % 2 == 0 ? n + 1 : n); }
}  // namespace

MazeGrid::MazeGrid(int width, int height)
    : width_(Odd(width)), height_(Odd(height)), m_map(static_cast<std::size_t>(width_ * height_), MazeData::WALL) {
  m_point_num = rooms() - 1;
}

void MazeGrid::DigMap(RandomSource& random) {
  const int startCol = 2 * random.Range(0, width_ / 2) + 1;
  const int startRow = 2 * random.Range(0, height_ / 2) + 1;
  int col = startCol, row = startRow;
  std::vector<std::pair<int, int>> stack;
  while (m_point_num > 0) {
    std::array<int, 4> order{0, 1, 2, 3};
    for (int i = 3; i > 0; --i) std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(random.Range(0, i + 1))]);
    bool moved = false;
    for (int d : order) {
      const int nc = col + m_x_table[d], nr = row + m_y_table[d];
      if (!Inside(nc, nr) || At(nc, nr) != MazeData::WALL) continue;
      Set(col, row, MazeData::ROAD);
      Set(col + m_x_table[d] / 2, row + m_y_table[d] / 2, MazeData::ROAD);
      Set(nc, nr, MazeData::ROAD);
      col = nc;
      row = nr;
      stack.emplace_back(col, row);
      --m_point_num;
      moved = true;
      break;
    }
    if (moved) continue;
    if (!stack.empty()) {
      std::tie(col, row) = stack.back();
      stack.pop_back();
    } else if (col != startCol || row != startRow) {
      col = startCol;
      row = startRow;
    } else {
      break;
    }
  }
}

bool MazeGrid::IsKnockOutCandidate(int col, int row) const noexcept {
  return row >= 1 && row < height_ - 1 && col >= KNOCK_OUT_MIN_COL && col <= KNOCK_OUT_MAX_COL && IsConnector(col, row) &&
         At(col, row) == MazeData::WALL;
}

bool MazeGrid::IsOpenedTop(int col, int row, int stage) const noexcept {
  return stage == 2 && row == height_ - 2 && col >= 1 && col <= width_ - 3 && At(col, row) == MazeData::WALL;
}

}  // namespace bh
