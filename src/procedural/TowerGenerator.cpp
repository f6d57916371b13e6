// Tower generation, draw for draw.
//
// Each row is created left to right (right-side ledge cells, open cells with their
// exposed-strip placements, left-side ledge cells), then the row below it is shaped and
// gets its two wall pieces, then air placements and the coin trail are drawn. After the
// row, `Check` decides each side whose range ran out: rest, a new ledge, a changed ledge,
// or keeping in step with the other side. The order of random draws is part of the
// contract (a seed gives one tower), so every condition that guards a draw is evaluated
// in the order listed, with short-circuiting exactly where the rule reads "or"/"and".
//
// Reversed integer bounds: I(a, b) with a > b gives a (the lower bound the ledge rules ask
// for), still taking one draw. The engine's (b, a] would let "I(2, 10 - other width)" make
// ledges of width 0 or less once the other side is wider than 10; with this choice every
// ledge is at least 2 wide, and a width can reach 12 (other side resting) but two ledges
// never cover the row (cells are assigned right side first in any case).
#include "procedural/TowerGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace bh {

namespace {
constexpr int C = TowerGenerator::COLUMNS;
// Column 0 is centred at x = −3.0 and column 15 at 3.0; row 0 is centred at y = −3.95, and rows
// count upwards.
float CellX(int c) { return 0.4f * static_cast<float>(c) - 3.0f; }
float CellY(int r) { return 0.4f * static_cast<float>(r) - 3.95f; }
float Pow(float base, float e) { return std::pow(base, e); }
int ClampSetting(int v, int lo, int hi, const char* name) {
  if (v >= lo && v <= hi) return v;
  int c = std::clamp(v, lo, hi);
  Log::Error("AutoStageCustom_Sci: " + std::string(name) + " " + std::to_string(v) + " is outside " +
             std::to_string(lo) + " … " + std::to_string(hi) + "; using " + std::to_string(c));
  return c;
}
}  // namespace

std::string_view TowerPieceParent(TowerPiece k) noexcept {
  switch (k) {
    case TowerPiece::RightWall:
    case TowerPiece::LeftWall:
    case TowerPiece::WallTile: return "Ground";
    case TowerPiece::Goal: return "";
    case TowerPiece::GroundEnemy:
    case TowerPiece::BigEnemy:
    case TowerPiece::AirEnemy: return "Enemy";
    case TowerPiece::Coin:
    case TowerPiece::Gem:
    case TowerPiece::Barrier:
    case TowerPiece::Star:
    case TowerPiece::Magnet: return "Item";
    default: return "Object";
  }
}

std::string_view TowerPieceName(TowerPiece k) noexcept {
  switch (k) {
    case TowerPiece::RightWall: return "rwall";
    case TowerPiece::LeftWall: return "lwall";
    case TowerPiece::WallTile: return "wtile";
    case TowerPiece::Goal: return "goal";
    case TowerPiece::GroundEnemy: return "genemy";
    case TowerPiece::BigEnemy: return "benemy";
    case TowerPiece::AirEnemy: return "aenemy";
    case TowerPiece::GroundTrap: return "gtrap";
    case TowerPiece::AirTrap: return "atrap";
    case TowerPiece::GroundSpread: return "gspread";
    case TowerPiece::RightSpread: return "rspread";
    case TowerPiece::LeftSpread: return "lspread";
    case TowerPiece::Object: return "object";
    case TowerPiece::Coin: return "coin";
    case TowerPiece::Gem: return "gem";
    case TowerPiece::Barrier: return "barrier";
    case TowerPiece::Star: return "star";
    case TowerPiece::Magnet: return "magnet";
  }
  return "?";
}

TowerGenerator::TowerGenerator(const TowerSettings& settings, RandomSource& random, TowerSink& sink)
    : s_(settings), random_(random), sink_(sink) {
  // The upper limit of 12 keeps the step 12 / enemyVol (and 12 / trapVol) of the ground placements
  // at 1 or more; a step of 0 would never end their loops. A volume of 0 is allowed because
  // CheckSide tests for it before that division.
  s_.enemyVol = ClampSetting(s_.enemyVol, 0, 12, "enemyVol");
  s_.trapVol = ClampSetting(s_.trapVol, 0, 12, "trapVol");
  // Beyond these a stage takes minutes to build (16 objects a row) or the range draws
  // overflow; real towers are a few hundred rows with single-digit confusions.
  if (s_.Length > MAX_LENGTH) s_.Length = ClampSetting(s_.Length, 0, MAX_LENGTH, "Length");
  s_.confusion = ClampSetting(s_.confusion, -MAX_CONFUSION, MAX_CONFUSION, "confusion");
  s_.groundConfusion = ClampSetting(s_.groundConfusion, -MAX_CONFUSION, MAX_CONFUSION, "groundConfusion");
  s_.airConfusion = ClampSetting(s_.airConfusion, -MAX_CONFUSION, MAX_CONFUSION, "airConfusion");
  if (s_.Length == 1) {
    Log::Error("AutoStageCustom_Sci: Length 1 is too short (shaping reads two rows back); using 2");
    s_.Length = 2;
  }
  // A negative length gets this far because only lengths above MAX_LENGTH are clamped earlier.
  // From here on 0 is the single mark of an endless tower.
  if (s_.Length < 0) {
    Log::Error("AutoStageCustom_Sci: Length " + std::to_string(s_.Length) + " is negative; building an endless tower");
    s_.Length = 0;
  }
}

float TowerGenerator::R() { return random_.Value(); }
// With the other ledge 9 wide, I(2, 10 - 9) is I(2, 1) and gives 2. The discarded draw keeps all
// later draws in step.
int TowerGenerator::I(int a, int b) {
  if (a > b) {
    (void)random_.NextU64();
    return a;
  }
  return random_.Range(a, b);
}
float TowerGenerator::F(float a, float b) { return random_.Range(a, b); }

// Runs once; later calls return at the guard. A finite tower is built here completely, an endless
// one only up to its starting rows, after which Grow adds one row at a time.
void TowerGenerator::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  // Each volume becomes a chance of 1 − 0.9^volume: 0 gives 0, 5 gives about 0.41 and 12 about
  // 0.72.
  preObjVol_ = 1.0f - Pow(0.9f, static_cast<float>(s_.objectVol));
  preEneVol_ = 1.0f - Pow(0.9f, static_cast<float>(s_.enemyVol));
  preTraVol_ = 1.0f - Pow(0.9f, static_cast<float>(s_.trapVol));
  preItmVol_ = 1.0f - Pow(0.9f, static_cast<float>(s_.itemVol));

  // One side, picked at random, opens the tower with a ledge 3 to 5 wide. The width must be set
  // before NewLedge, which derives the ledge's duration from it.
  Side& first = R() > 0.5f ? right_ : left_;
  first.previous = first.wide;
  first.wide = I(3, 6);
  NewLedge(first);

  if (s_.Length != 0) {
    while (hight_ < s_.Length) {
      Create();
      // Create has already raised hight_, so Check decides about the row that comes next, not the
      // one just made.
      Check();
    }
    if (s_.hasGoal) Place(TowerPiece::Goal, 0, 0.0f, 0.4f * static_cast<float>(hight_) - 4.2f);
    if (s_.isBoss) return;
    for (int i = 0; i < BARE_ROWS; ++i) BareRow();
    for (int i = 0; i < CLOSING_ROWS; ++i) ClosingRow();
  } else {
    while (hight_ < ENDLESS_START_ROWS) {
      Create();
      Check();
    }
  }
}

void TowerGenerator::Grow() {
  if (!setUp_ || s_.Length != 0) return;
  Create();
  Check();
}

// The threshold lies about 12 units, or 30 rows, below the next row: with 100 rows made, another
// is wanted once the player is above y = 24.
bool TowerGenerator::WantsRow(float playerY) const noexcept {
  return setUp_ && s_.Length == 0 && playerY > 0.4f * static_cast<float>(hight_) - 16.0f;
}

// ---- rows and cells ----

void TowerGenerator::BeginRow() {
  // Three rows are enough because shaping row q reads q − 1, q and q + 1. While row 10 is being
  // made, rows 8, 9 and 10 are held and firstRow_ is 8.
  rows_.emplace_back();
  while (rows_.size() > 3) {
    rows_.pop_front();
    ++firstRow_;
  }
}

// Ids simply count up, while Shape computes them as row · 16 + column. The two agree only as long
// as every row records all its columns, left to right.
void TowerGenerator::Record(int c, TowerCell cell, float x, float y) {
  rows_.back()[static_cast<std::size_t>(c)].cell = cell;
  sink_.Cell(groundId_, cell, x, y);
  ++groundId_;
}

// The row must be one of those still held; there is no range check.
const TowerGenerator::CellState& TowerGenerator::At(int row, int c) const {
  return rows_[static_cast<std::size_t>(row - firstRow_)][static_cast<std::size_t>(c)];
}

// Columns beyond either side count as solid, so edge cells join up with the walls. The row gets no
// such treatment and must be held.
bool TowerGenerator::Solid(int row, int c) const {
  if (c < 0 || c >= C) return true;
  return At(row, c).cell.solid;
}

void TowerGenerator::Shape(int q, int c, int id) {
  rows_[static_cast<std::size_t>(q - firstRow_)][static_cast<std::size_t>(c)].tileId = id;
  sink_.Shape(q * C + c, id);
}

void TowerGenerator::Place(TowerPiece kind, int index, float x, float y, float rotZ, bool flipX) {
  TowerPlacement p;
  p.kind = kind;
  // Inside Create this is the row being made; when called from Check it is the row about to be
  // made.
  p.row = hight_;
  p.index = index;
  p.x = x;
  p.y = y;
  p.rotZ = rotZ;
  p.flipX = flipX;
  Place(p);
}

void TowerGenerator::Place(const TowerPlacement& p) { sink_.Place(p); }

void TowerGenerator::Create() {
  const int r = hight_;
  const float y = CellY(r);
  BeginRow();
  // The right side owns the low columns and the left side the high ones: with widths 3 and 4,
  // columns 0 to 2 are right ledge, 3 to 11 open and 12 to 15 left ledge.
  for (int c = 0; c < C; ++c) {
    const float x = CellX(c);
    if (c < right_.wide) {
      Record(c, TowerCell{true, right_.tile, false}, x, y);
      if (right_.spWa && s_.hasRightSpread && c == right_.wide - 1)
        Place(TowerPiece::RightSpread, 0, 0.4f * static_cast<float>(c) - 2.8f, y, -90.0f);
    } else if (c <= 15 - left_.wide) {
      Record(c, TowerCell{false, -1, s_.hasBackTiles}, x, y);
      // A lapse of 0 marks the first row after a change, so these columns are the strip a narrowed
      // ledge leaves exposed: from 6 down to 3 on the right exposes columns 3, 4 and 5. The
      // switchLapse_ test leaves out the row where GroundTrapCreate put trap 0.
      if (((right_.spGr && right_.lapse == 0 && c < right_.previous) ||
           (left_.spGr && left_.lapse == 0 && c > 15 - left_.previous)) &&
          switchLapse_ != r && s_.hasGroundSpread)
        Place(TowerPiece::GroundSpread, 0, x, 0.4f * static_cast<float>(r) - 4.15f);
      if (right_.lapse == 0 && c < right_.previous) {
        // The chance is drawn before objectCount is looked at, so a tower without objects still
        // uses up this draw.
        if (R() < preObjVol_ && s_.objectCount > 0) Place(TowerPiece::Object, I(0, s_.objectCount), x, y);
      }
      if (left_.lapse == 0 && c > 15 - left_.previous) {
        if (R() < preObjVol_ && s_.objectCount > 0) Place(TowerPiece::Object, I(0, s_.objectCount), x, y, 0, true);
      }
    } else {
      Record(c, TowerCell{true, left_.tile, false}, x, y);
      if (left_.spWa && s_.hasLeftSpread && c == 16 - left_.wide)
        Place(TowerPiece::LeftSpread, 0, 0.4f * static_cast<float>(c) - 3.2f, y, 90.0f);
    }
  }
  // Shaping needs the rows on both sides of the shaped one, so it trails creation by one row and
  // begins with row 1, when row 2 exists.
  if (r > 1) {
    if (s_.delimit) DelimitRender(r - 1);
    else Render(r - 1);
  }
  AirCreate();
  if (coin_) {
    // A trail's first coin may get a magnet a row below, which pulls the trail in. Without a
    // magnet template no draw is taken, so such towers come out as before.
    if (!trail_ && s_.hasMagnet && R() < preItmVol_) MagnetItemCreate(r);
    CoinItemCreate(r);
  }
  trail_ = coin_;
  // Stored only after the magnet has used the old values, which describe the row below.
  lastRightWide_ = right_.wide;
  lastLeftWide_ = left_.wide;

  ++hight_;
  --right_.range;
  --left_.range;
  // Saved before Check can draw a new tile, because the next Create gives this row its wall pieces
  // and needs the tile this row was made with.
  right_.tilePrevious = right_.tile;
  left_.tilePrevious = left_.tile;
  ++right_.lapse;
  ++left_.lapse;
  renderLeft_ = false;
}

void TowerGenerator::AirCreate() {
  // Air pieces keep away from changes: both sides must be at least three rows past their last one,
  // and neither may be in its final row.
  if (!(right_.wide + left_.wide <= 16 && right_.range != 1 && left_.range != 1 && right_.lapse >= 3 &&
        left_.lapse >= 3))
    return;
  const float y = CellY(hight_);
  // Widths 3 and 4 give u from 4.2 to 9.8, so x runs from −1.32 to 0.92, which is 0.68 clear of
  // each ledge.
  const float lo = static_cast<float>(right_.wide) + 1.2f, hi = 13.8f - static_cast<float>(left_.wide);
  if (s_.enemyVol != 0 && s_.airEnemyCount > 0) {
    if (R() < preEneVol_) {
      int idx = I(0, s_.airEnemyCount);
      float u = F(lo, hi);
      Place(TowerPiece::AirEnemy, idx, 0.4f * u - 3.0f, y);
    }
  }
  if (s_.trapVol != 0 && s_.airTrapCount > 0) {
    if (R() < preTraVol_) {
      int idx = I(0, s_.airTrapCount);
      float u = F(lo, hi);
      Place(TowerPiece::AirTrap, idx, 0.4f * u - 3.0f, y);
    }
  }
}

void TowerGenerator::CoinItemCreate(int r) {
  // The gem chance halves with each step of itemVol: 3 gives 1 in 8. The draw is taken even when
  // the chosen template is missing, and then nothing is placed.
  const bool gem = R() < Pow(2.0f, -static_cast<float>(s_.itemVol));
  // The middle of the open space, −0.2 for widths 3 and 4; the shift by row parity then makes the
  // trail zigzag.
  float x = ((0.4f * static_cast<float>(right_.wide) - 2.6f) + (2.6f - 0.4f * static_cast<float>(left_.wide))) / 2.0f;
  x += (r % 2 != 0) ? -0.15f : 0.15f;
  if (gem ? s_.hasGem : s_.hasCoin) Place(gem ? TowerPiece::Gem : TowerPiece::Coin, 0, x, CellY(r));
}

// In the middle of the space open in both this row and the one below.
void TowerGenerator::MagnetItemCreate(int r) {
  const float lo = 0.4f * static_cast<float>(std::max(right_.wide, lastRightWide_)) - 2.6f;
  const float hi = 2.6f - 0.4f * static_cast<float>(std::max(left_.wide, lastLeftWide_));
  if (hi - lo >= 0.4f) Place(TowerPiece::Magnet, 0, (lo + hi) / 2.0f, CellY(r) - 0.4f);
}

// Leaves range and lapse alone and adds just the wall pieces of the row below, since Create, which
// normally does this, no longer runs.
void TowerGenerator::BareRow() {
  BeginRow();
  for (int c = 0; c < C; ++c) Record(c, TowerCell{}, CellX(c), CellY(hight_));
  WallRender(hight_ - 1);
  ++hight_;
}

void TowerGenerator::ClosingRow() {
  BeginRow();
  for (int c = 0; c < C; ++c) Record(c, TowerCell{true, right_.tile, false}, CellX(c), CellY(hight_));
  Render(hight_ - 1);
  ++hight_;
}

// ---- decisions ----

void TowerGenerator::Check() {
  // The right side goes first, so the left side decides with the right side's new width, range and
  // lapse already in place.
  CheckSide(right_, left_, true);
  CheckSide(left_, right_, false);
}

// Nothing is drawn while the range lasts, so tile, spreads and coin_ hold their values between
// decisions. A side whose range has run out rests, starts a ledge, alters its ledge or follows the
// other side; that choice sets range, and the placements afterwards rely on it.
void TowerGenerator::CheckSide(Side& S, Side& O, bool isRight) {
  if (S.range > 0) return;
  // conf counts the ledges since the last rest. With confusion 3, a side rests with chance 1/4
  // after one ledge, 1/2 after two, and certainly after three, where no draw is taken.
  const bool rests =
      S.conf >= s_.confusion || (S.cr && R() <= Pow(2.0f, static_cast<float>(S.conf - s_.confusion)));
  if (rests) {
    S.previous = S.wide;
    // The range has to be drawn before Rest, because HealItemCreate places its item halfway up it.
    S.range = I(3, s_.airConfusion + 5);
    Rest(S, isRight);
  } else if (O.cr) {
    // The other ledge has just narrowed, so this side keeps its width and lasts as long as the
    // other, or up to three rows longer.
    if (O.lapse <= 3 && O.wide < O.previous) {
      S.range = I(O.range, O.range + 4);
    } else if (S.fst) {
      S.previous = S.wide;
      // The two widths add up to 9 at most while the other is 7 or narrower: beside a ledge of 4
      // this one gets 2 to 5.
      S.wide = I(2, 10 - O.wide);
      NewLedge(S);
    } else {
      ContSet(S, O);
    }
  } else {
    // The other side began resting only a short while ago, so this side rests along with it for a
    // similar time.
    if (O.lapse <= (isRight ? 3 : 4)) {
      if (S.cr) S.previous = S.wide;
      S.range = I(O.range, O.range + 4);
      Rest(S, isRight);
    } else if (S.fst) {
      S.previous = S.wide;
      S.wide = I(2, 10);
      NewLedge(S);
    } else {
      ContSet(S, O);
    }
  }

  // Create raises lapse after every row, so 0 here means this very call changed the ledge. For
  // Length 100, enemies stop after row 97 and traps after row 83.
  if (S.wide < S.previous && S.lapse == 0 && (s_.Length == 0 || hight_ < s_.Length)) {
    if (s_.enemyVol != 0 && s_.groundEnemyCount > 0 && (s_.Length == 0 || hight_ < s_.Length - 2))
      GroundEnemyCreate(S, isRight);
    if (s_.trapVol != 0 && s_.groundTrapCount > 0 && (s_.Length == 0 || hight_ < s_.Length - 16))
      GroundTrapCreate(S, isRight);
  }

  S.spGr = false;
  S.spWa = false;
  const bool wallSpread = isRight ? s_.hasRightSpread : s_.hasLeftSpread;
  // At most one of the two spreads is chosen. The second draw is taken even if only one template
  // exists, and then that one wins.
  if (R() < preTraVol_ && (s_.hasGroundSpread || wallSpread)) {
    if ((R() < 0.5f || !s_.hasGroundSpread) && wallSpread) S.spWa = true;
    else if (s_.hasGroundSpread) S.spGr = true;
  }

  S.tile = I(0, s_.tileCount);
  // If both sides decide in the same row, the left side's result replaces the right's. The draw
  // comes first, so it is taken whether or not the ranges and the height allow a trail.
  coin_ = R() < preItmVol_ && left_.range >= 5 && right_.range >= 5 && hight_ >= 9 &&
          (s_.Length == 0 || hight_ < s_.Length - 1);
}

void TowerGenerator::NewLedge(Side& S) {
  // Narrow ledges may last longer. With groundConfusion 2, a width of 4 lasts 3 to 9 rows, 6 lasts
  // 3 to 7 and 9 lasts 3 to 5.
  const int k = S.wide <= 4 ? 3 : (S.wide <= 7 ? 2 : 1);
  S.range = I(3, s_.groundConfusion * k + 4);
  S.cr = true;
  S.fst = false;
  S.conf += 1;
  S.lapse = 0;
}

void TowerGenerator::Rest(Side& S, bool isRight) {
  // A side that was already resting keeps counting, so lapse measures the whole rest and not just
  // its latest extension.
  if (S.cr) S.lapse = 0;
  if (R() < preItmVol_) HealItemCreate(S, isRight);
  S.wide = 0;
  S.cr = false;
  S.fst = true;
  S.conf = 0;
}

void TowerGenerator::ContSet(Side& S, Side& O) {
  // With at least 6 columns open the ledge may widen by 2 or more, and one up to 4 wide always
  // does. Otherwise it rests if narrower than 8, or shrinks: 9 becomes 2 to 6.
  if (16 - S.wide - O.wide >= 6) {
    if (R() > 0.5f || S.wide <= 4) {
      S.previous = S.wide;
      S.wide = I(S.wide + 2, 10 - O.wide);
      NewLedge(S);
      return;
    }
  }
  S.previous = S.wide;
  if (S.wide < 8) {
    S.range = I(3, s_.airConfusion + 5);
    Rest(S, &S == &right_);
  } else {
    S.wide = I(2, S.wide - 2);
    NewLedge(S);
  }
}

// ---- placements ----

void TowerGenerator::HealItemCreate(const Side& S, bool isRight) {
  const bool star = R() < Pow(2.0f, -static_cast<float>(s_.itemVol));
  const float x = isRight ? -2.6f : 2.6f;
  // For a range of 7 starting at row 20, half is 3 and y is 4.85, the centre of row 22. The side
  // is empty there because it is resting.
  const int half = static_cast<int>(std::floor(static_cast<double>(S.range) / 2.0));
  const float y = 0.4f * static_cast<float>(hight_ + half) - 4.35f;
  if (star ? s_.hasStar : s_.hasBarrier) Place(star ? TowerPiece::Star : TowerPiece::Barrier, 0, x, y);
}

void TowerGenerator::GroundEnemyCreate(const Side& S, bool isRight) {
  const int w = S.wide, p = S.previous, d = p - w;
  if (d <= 0) return;
  const int s = 12 / s_.enemyVol;
  for (int o = 0; o < d; o += s) {
    // The chance falls as o grows: with enemyVol 4 it is about 0.99 at o = 0 and 0.7 at o = 3.
    // From o = enemyVol on the power is at least 1, so nothing more is placed.
    if (!(R() > Pow(0.3f, static_cast<float>(s_.enemyVol - o)))) continue;
    const bool big = s_.bigEnemyCount > 0 && R() > Pow(2.0f, -static_cast<float>(s_.enemyVol + o));
    TowerPlacement pl;
    pl.kind = big ? TowerPiece::BigEnemy : TowerPiece::GroundEnemy;
    pl.row = hight_;
    pl.index = I(0, big ? s_.bigEnemyCount : s_.groundEnemyCount);
    const float u = F(static_cast<float>(w + o * s) + 1.2f, static_cast<float>(std::min(p, w + (o + 1) * s)) - 1.2f);
    // u counts columns from the side's own wall, so the left side mirrors the right: u = 5 gives
    // −1.0 or 1.0.
    pl.x = isRight ? 0.4f * u - 3.0f : 3.0f - 0.4f * u;
    pl.y = 0.4f * static_cast<float>(hight_) - 4.15f;
    if (big) {
      pl.isRight = isRight;
      pl.flipX = !isRight;
      pl.flipRayVec = !isRight;
    }
    Place(pl);
  }
}

void TowerGenerator::GroundTrapCreate(const Side& S, bool isRight) {
  const int w = S.wide, p = S.previous, d = p - w;
  if (d <= 0) return;
  const int s = 12 / s_.trapVol;
  for (int o = 0; o < d; o += s) {
    if (!(R() > Pow(2.0f, -static_cast<float>(s_.trapVol - o)))) continue;
    int idx;
    // Trap 0 needs more than 12 rows since the last one: after row 20 it can return from row 33.
    // Until then the draw starts at 1, or the place stays empty if there is no other trap.
    if (switchLapse_ + 12 < hight_ && s_.groundTrapCount >= 1) idx = I(0, s_.groundTrapCount);
    else if (s_.groundTrapCount <= 1) continue;
    else idx = I(1, s_.groundTrapCount);
    if (idx == 0) switchLapse_ = hight_;
    const float u = F(static_cast<float>(w + o * s) + 1.2f, static_cast<float>(std::min(p, w + (o + 1) * s)) - 1.2f);
    Place(TowerPiece::GroundTrap, idx, isRight ? 0.4f * u - 3.0f : 3.0f - 0.4f * u,
          0.4f * static_cast<float>(hight_) - 4.15f);
  }
}

// ---- shaping ----

int TowerGenerator::AtrSetter(const std::array<bool, 8>& n, int current) noexcept {
  const bool ul = n[0], u = n[1], ur = n[2], l = n[3], r = n[4], dl = n[5], d = n[6], dr = n[7];
  // An open top decides first, then open sides or bottom, then a single missing corner. A cell
  // open above and to the left gets 1, one missing just its upper right corner gets 10, and a
  // fully enclosed cell keeps its current id.
  if (!u) return !l ? 1 : (r ? 2 : 3);
  if (!(l && r && d)) {
    if (!l) return d ? 4 : 6;
    if (r) return 7;
    return d ? 5 : 8;
  }
  if (!ul) return 9;
  if (!ur) return 10;
  if (!dl) return 11;
  if (!dr) return 12;
  return current;
}

void TowerGenerator::Render(int q) {
  for (int c = 0; c < C; ++c) {
    const CellState& cs = At(q, c);
    if (!cs.cell.hasObject()) continue;
    std::array<bool, 8> n{Solid(q + 1, c - 1), Solid(q + 1, c), Solid(q + 1, c + 1), Solid(q, c - 1),
                          Solid(q, c + 1),     Solid(q - 1, c - 1), Solid(q - 1, c), Solid(q - 1, c + 1)};
    // For a back tile the open cells are its own kind, so the flags are inverted and it forms
    // edges against ledges and walls.
    if (!cs.cell.solid)
      for (bool& b : n) b = !b;
    Shape(q, c, AtrSetter(n, cs.tileId));
  }
  WallRender(q);
}

void TowerGenerator::DelimitRender(int q) {
  for (int c = 0; c < C; ++c) {
    const CellState& cs = At(q, c);
    if (!cs.cell.hasObject()) {
      renderLeft_ = true;
      continue;
    }
    int L;
    if (c == 0) L = right_.lapse;
    else if (c == 15) L = left_.lapse;
    else L = renderLeft_ ? left_.lapse : right_.lapse;
    // lapse belongs to row q + 1. At 0 that row starts a new section, so q gets a top edge; at 1
    // row q itself started one, so it gets a bottom edge.
    const bool up = L != 0, down = L != 1;
    const bool l = c == 0 ? true : At(q, c - 1).cell.solid;
    const bool r = c == 15 ? true : At(q, c + 1).cell.solid;
    Shape(q, c, AtrSetter({up, up, up, l, r, down, down, down}, cs.tileId));
  }
  WallRender(q);
}

void TowerGenerator::WallRender(int q) {
  const int r = q + 1;
  const float y = 0.4f * static_cast<float>(r) - 4.35f;
  TowerPlacement p;
  p.row = q;
  p.y = y;
  if (s_.hasRightWall) {
    p.kind = TowerPiece::RightWall;
    p.x = -3.4f;
    Place(p);
  } else {
    p.kind = TowerPiece::WallTile;
    p.x = -3.4f;
    p.index = right_.tilePrevious;
    // Uses AtrSetter's numbering as seen from the wall: 5 beside an open cell, 10 when only the
    // cell above opens, 12 when only the one below does, and 0 when all three are solid. The left
    // wall mirrors this with 4, 9 and 11.
    p.tileId = !Solid(q, 0) ? 5 : (Solid(r, 0) ? (Solid(q - 1, 0) ? 0 : 12) : 10);
    Place(p);
  }
  // Starts afresh so that the right piece's index and tileId don't carry over to the left one.
  p = TowerPlacement{};
  p.row = q;
  p.y = y;
  if (s_.hasLeftWall) {
    p.kind = TowerPiece::LeftWall;
    p.x = 3.4f;
    Place(p);
  } else {
    p.kind = TowerPiece::WallTile;
    p.x = 3.4f;
    p.index = left_.tilePrevious;
    p.tileId = !Solid(q, 15) ? 4 : (Solid(r, 15) ? (Solid(q - 1, 15) ? 0 : 11) : 9);
    Place(p);
  }
}

}  // namespace bh
