#pragma once
// The decorative back layer of a tower: blocks of back tiles growing from both sides, rows
// 0.3 units apart, auto-tiled like the ground, grown as the player climbs.
#include <array>
#include <deque>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "procedural/TowerPlayer.h"

namespace bh {

class AutoBackManager : public Component {
 public:
  static constexpr int START_ROWS = 40;

  Ref<GameObject> Player;  ///< when empty: "player_Tate", else the "Player"-tagged object
  TemplateRef backTile;
  std::vector<AssetRef> tile;  ///< 13 sprites, by id
  /// Rows kept below the newest one; older rows are released. The layer's growth rule lets it
  /// fall behind a fast climb, so the player's height is no safe reference here. 0 keeps all.
  int keepRows = 120;

  void Start() override;
  void Update() override;
  void DumpExtra(nlohmann::json& out) const override;

  [[nodiscard]] int hight() const noexcept { return hight_; }
  /// Sprite id given to the tile of (row, column), -1 for an open or unshaped cell; rows
  /// still held only (the newest few).
  [[nodiscard]] int ShapeAt(int row, int column) const;
  [[nodiscard]] std::size_t heldRows() const noexcept { return rows_.size(); }

  static void Reflect(TypeBuilder<AutoBackManager>& b);

 private:
  struct Cell {
    Ref<GameObject> obj;
    bool solid = false;
    int id = -1;
  };
  using Row = std::array<Cell, 16>;

  void Create();
  void Check();
  void Render(int q);
  void Grow();
  [[nodiscard]] bool Solid(int row, int c) const;
  GameObject* FindPlayer() const;
  mutable TowerPlayer player_;

  int hight_ = 0, rightWide_ = 0, leftWide_ = 0, rightRange_ = 0, leftRange_ = 0, groundId_ = 0;
  std::deque<Row> rows_;  ///< rows firstRow_ … hight_ - 1
  int firstRow_ = 0;
  bool started_ = false;
};

}  // namespace bh
