#pragma once
// A sink that keeps the whole tower: every cell with its shape and every placement. For
// tests, the preview picture and debugging; it grows with the tower, so stages do not use it.
#include <string>
#include <vector>

#include "procedural/TowerPlacement.h"

namespace bh {

class TowerRecorder : public TowerSink {
 public:
  struct Entry {
    TowerCell cell;
    int tileId = -1;  ///< -1 until shaped
  };

  void Cell(int index, const TowerCell& cell, float x, float y) override;
  void Shape(int index, int tileId) override;
  void Place(const TowerPlacement& p) override;

  [[nodiscard]] int rows() const noexcept { return static_cast<int>(cells_.size() / 16); }
  [[nodiscard]] const Entry& At(int row, int column) const { return cells_.at(static_cast<std::size_t>(row * 16 + column)); }
  [[nodiscard]] const std::vector<TowerPlacement>& placements() const noexcept { return placements_; }
  [[nodiscard]] int Count(TowerPiece kind) const;

  /// Compact text: one line per row from the top ("#" solid shaped by a letter a…m for ids
  /// 0…12, "?" solid unshaped, "." open, "," back tile), then one line per placement.
  [[nodiscard]] std::string Text() const;

 private:
  std::vector<Entry> cells_;
  std::vector<TowerPlacement> placements_;
};

}  // namespace bh
