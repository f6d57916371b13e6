// Realises the generator's output as objects. The generator keeps only three rows of cell
// state; this side keeps the tile objects of the two rows still to be shaped, and, for
// endless towers, the objects of each row until the row falls `releaseBelow` units under the
// player's highest point. Release never touches the generator, so its draws are the same
// whether or not anything is released.
#include "procedural/AutoStageCustom_Sci.h"

#include <cmath>
#include <limits>
#include <string>

#include "enemies/acts/EnemyActGunner.h"
#include "enemies/acts/EnemyAct_Samurai.h"
#include "enemies/acts/EnemyAct_Shieldman.h"
#include "enemies/acts/EnemyAct_Wolf.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "procedural/AutoTileRender.h"

namespace bh {

namespace {
// Looks at direct children only and returns the first match, or null.
GameObject* ChildNamed(GameObject& g, std::string_view name) {
  for (auto& c : g.children())
    if (c->name() == name) return c.get();
  return nullptr;
}

// Toggles the flip instead of setting it, so a template that is already mirrored turns back. The
// object's own renderer wins; a child's is used only when it has none.
void MirrorSprite(GameObject& obj) {
  if (auto* sr = obj.GetComponent<SpriteRenderer>()) sr->flipX = !sr->flipX;
  else if (auto* child = obj.GetComponentInChildren<SpriteRenderer>(true)) child->flipX = !child->flipX;
}
}  // namespace

// Receives the generator's callbacks and turns them into objects: Cell makes a ground tile, Shape
// gives that tile its sprite once its neighbours are known, and Place adds walls, enemies, traps
// and items. It holds two separate records, groundList_ for tiles awaiting their shape and, in
// endless towers, buckets_ and stragglers_ for objects awaiting release.
class AutoStageCustom_Sci::Builder : public TowerSink {
 public:
  explicit Builder(AutoStageCustom_Sci& owner) : o_(owner) {
    GameObject& g = owner.gameObject();
    ground_ = ChildNamed(g, "Ground");
    enemy_ = ChildNamed(g, "Enemy");
    item_ = ChildNamed(g, "Item");
    object_ = ChildNamed(g, "Object");
    for (auto [p, n] : {std::pair{ground_, "Ground"}, {enemy_, "Enemy"}, {item_, "Item"}, {object_, "Object"}})
      if (!p) Log::Error(std::string("AutoStageCustom_Sci: \"") + g.name() + "\" has no child \"" + n + "\"; its pieces go under the generator");
  }

  // The observer is told before anything is built, so it also hears of open cells and of cells
  // whose template is empty. A style of 0 or more takes precedence over the back flag. The row is
  // index / 16, so index 35 belongs to row 2.
  void Cell(int index, const TowerCell& cell, float x, float y) override {
    if (o_.observer_) o_.observer_->Cell(index, cell, x, y);
    GameObject* made = nullptr;
    if (cell.style >= 0) made = Make(o_.Tiles[static_cast<std::size_t>(cell.style)], x, y, 0, ground_, index / 16);
    else if (cell.back) made = Make(o_.BackTiles, x, y, 0, ground_, index / 16);
    if (groundList_.empty()) groundBase_ = index;
    // Open cells add an empty reference too. Without it the slots would slip against the cell
    // indices and Shape would dress the wrong tile.
    groundList_.emplace_back(made);
    while (groundList_.size() > 2 * TowerGenerator::COLUMNS) {
      groundList_.pop_front();
      ++groundBase_;
    }
  }

  void Shape(int index, int tileId) override {
    if (o_.observer_) o_.observer_->Shape(index, tileId);
    // groundBase_ is the cell index of the front entry: with a base of 32, cell 40 sits in slot 8.
    // A cell outside the window is ignored.
    const int slot = index - groundBase_;
    if (slot < 0 || slot >= static_cast<int>(groundList_.size())) return;
    GameObject* g = groundList_[static_cast<std::size_t>(slot)].get();
    if (!g) return;
    if (auto* t = g->GetComponent<AutoTileRender>()) {
      // Both ids must be set before Render, which picks the sprite from tileID.
      t->groundID = index;
      t->tileID = tileId;
      t->Render();
    }
  }

  void Place(const TowerPlacement& p) override {
    if (o_.observer_) o_.observer_->Place(p);
    GameObject* parent = ParentFor(p.kind);
    GameObject* made = Make(TemplateFor(p), p.x, p.y, p.rotZ, parent, p.row);
    if (!made) return;
    // Wall tiles never enter groundList_, so Shape cannot reach them; their id comes with the
    // placement and is shown at once.
    if (p.kind == TowerPiece::WallTile) {
      if (auto* t = made->GetComponent<AutoTileRender>()) {
        t->tileID = p.tileId;
        t->Render();
      }
    }
    if (p.flipX) MirrorSprite(*made);
    // Only these two enemy types take the side flag here; on other pieces it has no effect.
    if (p.isRight) {
      if (auto* a = made->GetComponent<EnemyActGunner>()) a->isRight = true;
      if (auto* a = made->GetComponent<EnemyAct_Shieldman>()) a->isRight = true;
    }
    if (p.flipRayVec) {
      // The direction is negated, not assigned, so the result depends on the value the template
      // carries.
      if (auto* a = made->GetComponent<EnemyAct_Samurai>()) a->RayVec = -a->RayVec;
      if (auto* a = made->GetComponent<EnemyAct_Wolf>()) a->RayVec = -a->RayVec;
    }
  }

  // Releases rows whose cells lie below `y`; objects that moved above it stay tracked.
  void ReleaseBelow(float localCut, float baseY, int keepFromRow) {
    // Row heights are reckoned relative to the generator but objects are compared in world space,
    // hence the two cuts. With localCut 6, rows 0 to 24 go, since 0.4 * 24 - 3.95 = 5.65 lies
    // below it and row 25 at 6.05 does not, unless keepFromRow stops the loop earlier.
    const float y = localCut + baseY;
    while (!buckets_.empty() && bucketBase_ < keepFromRow && 0.4f * static_cast<float>(bucketBase_) - 3.95f < localCut) {
      for (auto& ref : buckets_.front()) Drop(ref, y);
      buckets_.pop_front();
      ++bucketBase_;
    }
    for (std::size_t i = 0; i < stragglers_.size();) {
      GameObject* g = stragglers_[i].get();
      if (!g || g->transform().position().y < y) {
        if (g) o_.world().Destroy(g);
        // The last entry fills the gap, so i must stay put for that entry to be tested as well.
        // The order of stragglers_ is not kept.
        stragglers_[i] = stragglers_.back();
        stragglers_.pop_back();
      } else {
        ++i;
      }
    }
  }

  // Counts only references that are still valid, so objects destroyed in play drop out. Towers of
  // fixed length track nothing and give 0.
  [[nodiscard]] std::size_t LiveCount() const {
    std::size_t n = 0;
    for (auto& b : buckets_)
      for (auto& r : b) n += r.valid();
    for (auto& r : stragglers_) n += r.valid();
    return n;
  }
  [[nodiscard]] std::size_t TrackedRows() const noexcept { return buckets_.size(); }

 private:
  // The caller discards the bucket right afterwards, so an object that is still above the cut,
  // such as an enemy that climbed, has to move to stragglers_ or it would never be released.
  void Drop(Ref<GameObject>& ref, float y) {
    GameObject* g = ref.get();
    if (!g || !ref.valid()) return;
    if (g->transform().position().y < y) o_.world().Destroy(g);
    else stragglers_.push_back(ref);
  }

  // A missing child or an unlisted parent name falls back to the generator's own object.
  GameObject* ParentFor(TowerPiece k) const {
    std::string_view n = TowerPieceParent(k);
    GameObject* p = n == "Ground" ? ground_ : n == "Enemy" ? enemy_ : n == "Item" ? item_ : n == "Object" ? object_ : nullptr;
    return p ? p : &o_.gameObject();
  }

  // Returns null when the placement's index lies outside its list. A slot that exists but holds an
  // empty template is returned and turned away later, in Make.
  const TemplateRef* TemplateFor(const TowerPlacement& p) const {
    auto pick = [&](const std::vector<TemplateRef>& v) -> const TemplateRef* {
      return p.index >= 0 && static_cast<std::size_t>(p.index) < v.size() ? &v[static_cast<std::size_t>(p.index)] : nullptr;
    };
    switch (p.kind) {
      case TowerPiece::RightWall: return &o_.rightWall;
      case TowerPiece::LeftWall: return &o_.leftWall;
      case TowerPiece::WallTile: return pick(o_.Tiles);
      case TowerPiece::Goal: return &o_.Goal;
      case TowerPiece::GroundEnemy: return pick(o_.groundEnemys);
      case TowerPiece::BigEnemy: return pick(o_.bigEnemys);
      case TowerPiece::AirEnemy: return pick(o_.airEnemys);
      case TowerPiece::GroundTrap: return pick(o_.groundTraps);
      case TowerPiece::AirTrap: return pick(o_.airTraps);
      case TowerPiece::GroundSpread: return &o_.groundSpread;
      case TowerPiece::RightSpread: return &o_.rightSpread;
      case TowerPiece::LeftSpread: return &o_.leftSpread;
      case TowerPiece::Object: return pick(o_.Object);
      case TowerPiece::Coin: return &o_.coinItem;
      case TowerPiece::Gem: return &o_.gemItem;
      case TowerPiece::Barrier: return &o_.barrierItem;
      case TowerPiece::Star: return &o_.starItem;
      case TowerPiece::Magnet: return &o_.magnetItem;
    }
    return nullptr;
  }

  GameObject* Make(const TemplateRef* t, float x, float y, float rotZ, GameObject* parent, int row) {
    return t ? Make(*t, x, y, rotZ, parent, row) : nullptr;
  }
  // x and y are offsets from the generator's position, not from the parent's. An empty template
  // quietly gives null, while a failed build is logged.
  GameObject* Make(const TemplateRef& t, float x, float y, float rotZ, GameObject* parent, int row) {
    if (t.empty()) return nullptr;
    if (!parent) parent = &o_.gameObject();
    const Vec3 base = o_.transform().position();
    GameObject* g = o_.world().Instantiate(t, Vec3(base.x + x, base.y + y, base.z), Vec3(0, 0, rotZ), parent);
    if (!g) {
      Log::Error("AutoStageCustom_Sci: could not build \"" + t.name + "\"");
      return nullptr;
    }
    // Only endless towers release rows, so a fixed-length tower keeps no release records.
    if (o_.Length == 0) Track(g, row);
    return g;
  }

  // The first object fixes the base row, and gaps are filled with empty buckets: with rows 10 to
  // 12 held, row 14 adds two buckets and lands in slot 4. A row below the base has no bucket, so
  // its object becomes a straggler, which is judged by height alone.
  void Track(GameObject* g, int row) {
    if (buckets_.empty()) bucketBase_ = row;
    if (row < bucketBase_) {
      stragglers_.emplace_back(g);
      return;
    }
    while (bucketBase_ + static_cast<int>(buckets_.size()) <= row) buckets_.emplace_back();
    buckets_[static_cast<std::size_t>(row - bucketBase_)].emplace_back(g);
  }

  AutoStageCustom_Sci& o_;
  GameObject* ground_ = nullptr;
  GameObject* enemy_ = nullptr;
  GameObject* item_ = nullptr;
  GameObject* object_ = nullptr;
  std::deque<Ref<GameObject>> groundList_;  ///< tiles of the rows still to be shaped
  int groundBase_ = 0;
  std::deque<std::vector<Ref<GameObject>>> buckets_;  ///< endless: placed objects by row
  int bucketBase_ = 0;
  std::vector<Ref<GameObject>> stragglers_;
};

// Starting at minus infinity lets the first finite cut pass the test in Release.
AutoStageCustom_Sci::AutoStageCustom_Sci() : releasedY_(-std::numeric_limits<float>::infinity()) {}
// Defined here because the header only declares Builder, and destroying the unique_ptr needs the
// complete type.
AutoStageCustom_Sci::~AutoStageCustom_Sci() = default;

void AutoStageCustom_Sci::Reflect(TypeBuilder<AutoStageCustom_Sci>& b) {
  using A = AutoStageCustom_Sci;
  b.Field("Player", &A::Player);
  b.Field("Length", &A::Length);
  b.Field("delimit", &A::delimit);
  b.Field("confusion", &A::confusion);
  b.Field("groundConfusion", &A::groundConfusion);
  b.Field("airConfusion", &A::airConfusion);
  b.Field("isBoss", &A::isBoss);
  b.Field("Tiles", &A::Tiles);
  b.Field("rightWall", &A::rightWall);
  b.Field("leftWall", &A::leftWall);
  b.Field("Goal", &A::Goal);
  b.Field("BackTiles", &A::BackTiles);
  b.Field("objectVol", &A::objectVol);
  b.Field("Object", &A::Object);
  b.Field("enemyVol", &A::enemyVol);
  b.Field("groundEnemys", &A::groundEnemys);
  b.Field("bigEnemys", &A::bigEnemys);
  b.Field("airEnemys", &A::airEnemys);
  b.Field("trapVol", &A::trapVol);
  b.Field("groundTraps", &A::groundTraps);
  b.Field("airTraps", &A::airTraps);
  b.Field("groundSpread", &A::groundSpread);
  b.Field("rightSpread", &A::rightSpread);
  b.Field("leftSpread", &A::leftSpread);
  b.Field("itemVol", &A::itemVol);
  b.Field("coinItem", &A::coinItem);
  b.Field("gemItem", &A::gemItem);
  b.Field("barrierItem", &A::barrierItem);
  b.Field("starItem", &A::starItem);
  b.Field("magnetItem", &A::magnetItem);
  b.Field("releaseBelow", &A::releaseBelow);
}

// Reduces the templates to counts and flags, so the generator decides by index and Builder maps
// the index back to a template. Start takes this snapshot once; lists edited later do not reach
// the generator, though the indices would then refer to the changed lists.
TowerSettings AutoStageCustom_Sci::Settings() const {
  TowerSettings s;
  s.Length = Length;
  s.delimit = delimit;
  s.confusion = confusion;
  s.groundConfusion = groundConfusion;
  s.airConfusion = airConfusion;
  s.isBoss = isBoss;
  s.tileCount = static_cast<int>(Tiles.size());
  s.hasRightWall = !rightWall.empty();
  s.hasLeftWall = !leftWall.empty();
  s.hasGoal = !Goal.empty();
  s.hasBackTiles = !BackTiles.empty();
  s.objectVol = objectVol;
  s.objectCount = static_cast<int>(Object.size());
  s.enemyVol = enemyVol;
  s.groundEnemyCount = static_cast<int>(groundEnemys.size());
  s.bigEnemyCount = static_cast<int>(bigEnemys.size());
  s.airEnemyCount = static_cast<int>(airEnemys.size());
  s.trapVol = trapVol;
  s.groundTrapCount = static_cast<int>(groundTraps.size());
  s.airTrapCount = static_cast<int>(airTraps.size());
  s.hasGroundSpread = !groundSpread.empty();
  s.hasRightSpread = !rightSpread.empty();
  s.hasLeftSpread = !leftSpread.empty();
  s.itemVol = itemVol;
  s.hasCoin = !coinItem.empty();
  s.hasGem = !gemItem.empty();
  s.hasBarrier = !barrierItem.empty();
  s.hasStar = !starItem.empty();
  s.hasMagnet = !magnetItem.empty();
  return s;
}

void AutoStageCustom_Sci::Start() {
  // Returning here leaves gen_ and builder_ null, which is why the other methods test them first.
  if (Tiles.empty()) {
    Log::Error("AutoStageCustom_Sci: \"" + gameObject().name() + "\" has no Tiles; no tower is built");
    return;
  }
  // The builder comes first because the generator is handed it as its sink.
  builder_ = std::make_unique<Builder>(*this);
  gen_ = std::make_unique<TowerGenerator>(Settings(), world().random(), *builder_);
  gen_->SetUp();
  Log::Info("AutoStageCustom_Sci: built " + std::to_string(gen_->hight()) + " rows" + (Length == 0 ? " (endless)" : ""));
}

GameObject* AutoStageCustom_Sci::FindPlayer() const { return player_.Find(world(), Player); }

void AutoStageCustom_Sci::Update() {
  if (!gen_ || Length != 0) return;
  GameObject* player = FindPlayer();
  if (!player) return;
  const float py = player->transform().position().y - transform().position().y;
  // At most one row is added per frame, however far the player has climbed.
  if (gen_->WantsRow(py)) gen_->Grow();
  // Tracks the peak, not the current height, so falling back never lowers the cut. The flag makes
  // the first reading count even when it is negative.
  if (!hasHighest_ || py > highestY_) {
    highestY_ = py;
    hasHighest_ = true;
  }
  if (releaseBelow > 0) Release(highestY_);
}

void AutoStageCustom_Sci::Release(float highestY) {
  const float cut = highestY - releaseBelow;
  // Nothing is scanned unless the cut has risen, so stragglers too are rechecked only when the
  // player sets a new peak. A peak of 30 with releaseBelow 24 gives a cut of 6.
  if (cut <= releasedY_) return;
  releasedY_ = cut;
  // The two newest rows are still to be shaped; they are never released.
  builder_->ReleaseBelow(cut, transform().position().y, gen_->hight() - 2);
}

// Ignores the player's height and releases nothing itself; that is left to Update.
void AutoStageCustom_Sci::GrowRows(int rows) {
  if (!gen_ || Length != 0) return;
  for (int i = 0; i < rows; ++i) gen_->Grow();
}

std::size_t AutoStageCustom_Sci::liveCount() const noexcept { return builder_ ? builder_->LiveCount() : 0; }

void AutoStageCustom_Sci::DumpExtra(nlohmann::json& out) const {
  if (!gen_) return;
  out["hight"] = gen_->hight();
  out["groundId"] = gen_->groundId();
  out["switchLapse"] = gen_->switchLapse();
  out["rightWide"] = gen_->right().wide;
  out["leftWide"] = gen_->left().wide;
  if (Length == 0) out["trackedRows"] = builder_->TrackedRows();
}

}  // namespace bh
