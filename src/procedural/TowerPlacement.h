#pragma once
// What the tower generator emits: cells of the grid, their shapes and every placed piece.
#include <string_view>

namespace bh {

enum class TowerPiece {
  RightWall,    ///< `rightWall` template at x = -3.4
  LeftWall,     ///< `leftWall` template at x = 3.4
  WallTile,     ///< a ground tile laid as a wall piece (`index` = style, `tileId` = shape)
  Goal,
  GroundEnemy,
  BigEnemy,
  AirEnemy,
  GroundTrap,   ///< `index` 0 is the switch
  AirTrap,
  GroundSpread,
  RightSpread,
  LeftSpread,
  Object,
  Coin,
  Gem,
  Barrier,
  Star,
  Magnet,  ///< at the foot of a coin trail, when the stage has a magnet template
};

/// The child of the generator a piece is parented to ("" = the generator itself).
[[nodiscard]] std::string_view TowerPieceParent(TowerPiece k) noexcept;
/// Short name used in text dumps.
[[nodiscard]] std::string_view TowerPieceName(TowerPiece k) noexcept;

/// One placed piece, in world units (the generator's object at the origin).
struct TowerPlacement {
  TowerPiece kind = TowerPiece::Object;
  int row = 0;         ///< the row being created (or shaped, for wall pieces) when it was placed
  int index = 0;       ///< element of the template list it came from (tile style for WallTile)
  float x = 0, y = 0;
  float rotZ = 0;      ///< degrees about the view axis
  bool flipX = false;  ///< mirror the sprite horizontally
  bool isRight = false;     ///< set `isRight` on the big enemy's gunner/shieldman act
  bool flipRayVec = false;  ///< negate `RayVec` on the big enemy's samurai/wolf act
  int tileId = 0;           ///< shape of a WallTile
};

/// One recorded cell of the grid.
struct TowerCell {
  bool solid = false;
  int style = -1;  ///< index into `Tiles`; -1 when no ground tile
  bool back = false;  ///< a back tile lies in this open cell
  [[nodiscard]] bool hasObject() const noexcept { return style >= 0 || back; }
};

/// Receives the generator's output in the order it is made.
class TowerSink {
 public:
  virtual ~TowerSink() = default;
  /// Cell `index` (16·row + column) was recorded; x, y is its centre.
  virtual void Cell(int index, const TowerCell& cell, float x, float y) = 0;
  /// Cell `index`, which holds an object, was shaped to `tileId`.
  virtual void Shape(int index, int tileId) = 0;
  virtual void Place(const TowerPlacement& p) = 0;
};

}  // namespace bh
