#pragma once
// The maze of a bonus stage as a pure model: an odd grid of walls carved into roads by a
// randomised depth-first walk, the wall blocks eligible to be knocked out, and the draw of
// those knocked out. MakeMaze realises it; tests and the preview read it.
#include <vector>

namespace bh {

class RandomSource;

class MazeGrid {
 public:
  enum class MazeData { WALL = 0, ROAD = 1 };
  /// Rows 0 and height - 1 are never built; knock-out candidates lie in these columns.
  static constexpr int KNOCK_OUT_MIN_COL = 1, KNOCK_OUT_MAX_COL = 7;
  static constexpr int KNOCK_OUT_COUNT = 69;
  static constexpr int m_x_table[4] = {0, 0, 2, -2};
  static constexpr int m_y_table[4] = {-2, 2, 0, 0};

  /// Even sizes are raised to the next odd number; sizes below 3 become 3.
  MazeGrid(int width, int height);

  /// Carves the roads: every room (odd column, odd row) is reached once, by a walk that
  /// tries the four directions in a fresh random order at every step.
  void DigMap(RandomSource& random);

  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }
  [[nodiscard]] int rooms() const noexcept { return ((width_ - 1) / 2) * ((height_ - 1) / 2); }
  /// Rooms still to reach; 0 once carved.
  [[nodiscard]] int pointNum() const noexcept { return m_point_num; }
  [[nodiscard]] MazeData At(int col, int row) const { return m_map[Index(col, row)]; }
  [[nodiscard]] int Index(int col, int row) const noexcept { return col + row * width_; }
  [[nodiscard]] static bool IsConnector(int col, int row) noexcept { return (row % 2 == 1) != (col % 2 == 1); }
  /// A wall built in `row` whose block may be knocked out.
  [[nodiscard]] bool IsKnockOutCandidate(int col, int row) const noexcept;
  /// Bonus stage 2 opens the top built row (columns 1 to width - 3) at once.
  [[nodiscard]] bool IsOpenedTop(int col, int row, int stage) const noexcept;

 private:
  [[nodiscard]] bool Inside(int col, int row) const noexcept { return col >= 0 && col < width_ && row >= 0 && row < height_; }
  void Set(int col, int row, MazeData d) { m_map[Index(col, row)] = d; }

  int width_, height_;
  std::vector<MazeData> m_map;
  int m_point_num = 0;
};

}  // namespace bh
