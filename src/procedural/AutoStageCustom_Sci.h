#pragma once
// The tower stage: builds the generated tower under its four children "Ground", "Enemy",
// "Item" and "Object" when the stage starts, and in endless mode one row per frame as the
// player nears the top, releasing rows far below the highest point the player reached.
#include <deque>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "procedural/TowerPlayer.h"
#include "procedural/TowerGenerator.h"

namespace bh {

class AutoStageCustom_Sci : public Component {
 public:
  Ref<GameObject> Player;  ///< when empty: "player_Tate", else the "Player"-tagged object, looked up at use
  int Length = 0;          ///< rows; 0 = endless
  bool delimit = false;
  int confusion = 3;
  int groundConfusion = 2;
  int airConfusion = 2;
  bool isBoss = false;
  std::vector<TemplateRef> Tiles;
  TemplateRef rightWall, leftWall, Goal, BackTiles;
  int objectVol = 0;
  std::vector<TemplateRef> Object;
  int enemyVol = 0;
  std::vector<TemplateRef> groundEnemys, bigEnemys, airEnemys;
  int trapVol = 0;
  std::vector<TemplateRef> groundTraps, airTraps;
  TemplateRef groundSpread, rightSpread, leftSpread;
  int itemVol = 0;
  TemplateRef coinItem, gemItem, barrierItem, starItem, magnetItem;
  /// Endless mode: rows more than this many units below the player's highest point are
  /// released (the camera's kill zone lies well above them). 0 keeps everything.
  float releaseBelow = 24.0f;

  AutoStageCustom_Sci();
  ~AutoStageCustom_Sci() override;

  void Start() override;
  void Update() override;
  void DumpExtra(nlohmann::json& out) const override;

  /// Also reports everything made to `observer` (the preview, tests); set before the first frame.
  void SetObserver(TowerSink* observer) noexcept { observer_ = observer; }
  /// The settings the generator sees, derived from the fields.
  [[nodiscard]] TowerSettings Settings() const;
  [[nodiscard]] const TowerGenerator* generator() const noexcept { return gen_.get(); }
  /// Endless mode: adds `rows` rows now, as if the player had climbed (tools, tests).
  void GrowRows(int rows);
  /// Endless mode: objects placed and not yet released (or destroyed by play).
  [[nodiscard]] std::size_t liveCount() const noexcept;
  /// Height (world y) below which rows have been released; -infinity when none.
  [[nodiscard]] float releasedBelowY() const noexcept { return releasedY_; }

  static void Reflect(TypeBuilder<AutoStageCustom_Sci>& b);

 private:
  class Builder;
  GameObject* FindPlayer() const;
  mutable TowerPlayer player_;
  void Release(float highestY);

  std::unique_ptr<Builder> builder_;
  std::unique_ptr<TowerGenerator> gen_;
  TowerSink* observer_ = nullptr;
  float highestY_ = 0;
  bool hasHighest_ = false;
  float releasedY_;
};

}  // namespace bh
