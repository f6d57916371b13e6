#pragma once
// The tower of ledges, gaps and placements, built row by row from the random source. Pure:
// it only draws and reports to a sink; realising objects is the sink's business. It keeps
// just the three newest rows of cell state (all that shaping reads), so an endless climb
// costs it no memory.
#include <array>
#include <deque>

#include "procedural/TowerPlacement.h"
#include "procedural/TowerSettings.h"

namespace bh {

class RandomSource;

class TowerGenerator {
 public:
  static constexpr int COLUMNS = 16;
  static constexpr int ENDLESS_START_ROWS = 40;
  /// Longest fixed tower (rows) and largest confusion either way; beyond, a setting is
  /// clamped with a logged error.
  static constexpr int MAX_LENGTH = 2000;
  static constexpr int MAX_CONFUSION = 1000;
  static constexpr int BARE_ROWS = 12;
  static constexpr int CLOSING_ROWS = 12;

  /// Per-side state (the right side grows from column 0, the left side from column 15).
  struct Side {
    int wide = 0;      ///< ledge width in cells; 0 while resting
    int range = 0;     ///< rows left in the current ledge or rest
    int previous = 0;  ///< width before the last change
    int lapse = 0;     ///< rows since the last change
    bool cr = false;   ///< a ledge is in progress
    bool fst = false;  ///< rested since the last ledge
    int conf = 0;      ///< width changes since the last rest
    int tile = 0, tilePrevious = 0;
    bool spGr = false, spWa = false;
  };

  /// Settings are copied; volumes outside 0 … 12 are clamped (logged). Neither reference is kept past the call
  /// except `random` and `sink`, which must outlive the generator.
  TowerGenerator(const TowerSettings& settings, RandomSource& random, TowerSink& sink);

  /// Start-up draws, then the whole fixed tower (goal and closing rows) or the first 40 endless rows.
  void SetUp();
  /// Endless mode: one more row and its decisions.
  void Grow();
  /// Endless growth rule: true when a player at height `playerY` is within 16 units of the top.
  [[nodiscard]] bool WantsRow(float playerY) const noexcept;

  /// The sprite id for a cell from its eight neighbours (true = solid: up-left, up, up-right,
  /// left, right, down-left, down, down-right); `current` is kept when no rule applies.
  [[nodiscard]] static int AtrSetter(const std::array<bool, 8>& solid, int current) noexcept;

  [[nodiscard]] int hight() const noexcept { return hight_; }
  [[nodiscard]] int groundId() const noexcept { return groundId_; }
  [[nodiscard]] int switchLapse() const noexcept { return switchLapse_; }
  [[nodiscard]] const Side& right() const noexcept { return right_; }
  [[nodiscard]] const Side& left() const noexcept { return left_; }
  [[nodiscard]] const TowerSettings& settings() const noexcept { return s_; }
  /// Rows of cell state held (three at most).
  [[nodiscard]] std::size_t heldRows() const noexcept { return rows_.size(); }

 private:
  struct CellState {
    TowerCell cell;
    int tileId = 0;
  };
  using Row = std::array<CellState, COLUMNS>;

  float R();
  int I(int a, int b);
  float F(float a, float b);

  void Create();
  void Check();
  void CheckSide(Side& S, Side& O, bool isRight);
  void NewLedge(Side& S);
  void Rest(Side& S, bool isRight);
  void ContSet(Side& S, Side& O);
  void HealItemCreate(const Side& S, bool isRight);
  void GroundEnemyCreate(const Side& S, bool isRight);
  void GroundTrapCreate(const Side& S, bool isRight);
  void AirCreate();
  void CoinItemCreate(int r);
  void MagnetItemCreate(int r);
  void Render(int q);
  void DelimitRender(int q);
  void WallRender(int q);
  void BareRow();
  void ClosingRow();

  void BeginRow();
  void Record(int c, TowerCell cell, float x, float y);
  void Shape(int q, int c, int id);
  [[nodiscard]] bool Solid(int row, int c) const;
  [[nodiscard]] const CellState& At(int row, int c) const;
  void Place(TowerPiece kind, int index, float x, float y, float rotZ = 0, bool flipX = false);
  void Place(const TowerPlacement& p);

  TowerSettings s_;
  RandomSource& random_;
  TowerSink& sink_;
  float preObjVol_ = 0, preEneVol_ = 0, preTraVol_ = 0, preItmVol_ = 0;

  Side right_, left_;
  int hight_ = 0;
  int groundId_ = 0;
  int switchLapse_ = 0;
  bool coin_ = false;
  bool trail_ = false;  ///< the last row had a trail coin
  int lastRightWide_ = 0, lastLeftWide_ = 0;  ///< the ledges' widths in the last row
  bool renderLeft_ = false;
  bool setUp_ = false;
  std::deque<Row> rows_;  ///< rows firstRow_ … hight_ - 1 (at most three)
  int firstRow_ = 0;
};

}  // namespace bh
