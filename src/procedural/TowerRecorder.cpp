/*
 * Stores the reported tower as one flat cell array, sixteen entries to a row, and a list of
 * placements in arrival order, from which it counts and prints. A cell has to be recorded before
 * it is shaped, because shaping looks up an existing entry and throws when there is none.
 */
#include "procedural/TowerRecorder.h"

#include <cstdio>

namespace bh {

void TowerRecorder::Cell(int index, const TowerCell& cell, float, float) {
  // Grows to the highest index seen: index 35 (row 2, column 3) makes 36 entries, of which rows()
  // counts two full rows, so Text leaves out the unfinished third.
  if (static_cast<std::size_t>(index) >= cells_.size()) cells_.resize(static_cast<std::size_t>(index) + 1);
  cells_[static_cast<std::size_t>(index)] = Entry{cell, -1};
}

void TowerRecorder::Shape(int index, int tileId) { cells_.at(static_cast<std::size_t>(index)).tileId = tileId; }

void TowerRecorder::Place(const TowerPlacement& p) { placements_.push_back(p); }

int TowerRecorder::Count(TowerPiece kind) const {
  int n = 0;
  for (auto& p : placements_) n += p.kind == kind;
  return n;
}

std::string TowerRecorder::Text() const {
  std::string out;
  char buf[160];
  for (int r = rows() - 1; r >= 0; --r) {
    std::snprintf(buf, sizeof buf, "%4d ", r);
    out += buf;
    for (int c = 0; c < 16; ++c) {
      const Entry& e = At(r, c);
      if (e.cell.solid) out += e.tileId < 0 ? '?' : static_cast<char>('a' + e.tileId);
      else if (e.cell.back) out += e.tileId < 0 ? ',' : static_cast<char>('A' + e.tileId);
      else out += '.';
    }
    out += '\n';
  }
  for (auto& p : placements_) {
    if (p.kind == TowerPiece::WallTile && p.tileId == 0) continue;  // plain wall: keeps the text short
    std::snprintf(buf, sizeof buf, "%s r%d i%d (%.3f, %.3f)%s%s%s", std::string(TowerPieceName(p.kind)).c_str(), p.row,
                  p.index, static_cast<double>(p.x), static_cast<double>(p.y), p.rotZ != 0 ? " rot" : "",
                  p.flipX ? " flip" : "", p.isRight ? " right" : "");
    out += buf;
    if (p.kind == TowerPiece::WallTile) {
      std::snprintf(buf, sizeof buf, " id%d", p.tileId);
      out += buf;
    }
    out += '\n';
  }
  return out;
}

}  // namespace bh
