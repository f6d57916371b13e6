#include "procedural/TowerGenerator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/Random.h"
#include "procedural/TowerRecorder.h"

namespace bh {
namespace {

TowerSettings Full(int length) {
  TowerSettings s;
  s.Length = length;
  s.tileCount = 3;
  s.objectVol = 6;
  s.objectCount = 2;
  s.enemyVol = 6;
  s.groundEnemyCount = 2;
  s.bigEnemyCount = 2;
  s.airEnemyCount = 2;
  s.trapVol = 6;
  s.groundTrapCount = 3;
  s.airTrapCount = 1;
  s.hasGroundSpread = s.hasRightSpread = s.hasLeftSpread = true;
  s.itemVol = 6;
  return s;
}

TowerRecorder Build(const TowerSettings& s, std::uint64_t seed) {
  RandomSource rnd(seed);
  TowerRecorder rec;
  TowerGenerator g(s, rnd, rec);
  g.SetUp();
  return rec;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// One row per id: the neighbours (ul, u, ur, l, r, dl, d, dr; true = solid) that give it.
TEST(TowerGenerator, AtrSetterIdTable) {
  struct Case {
    std::array<bool, 8> n;
    int current;
    int id;
  };
  const bool o = false, X = true;
  const Case cases[] = {
      {{X, X, X, X, X, X, X, X}, 0, 0},   // interior keeps its id
      {{X, X, X, X, X, X, X, X}, 7, 7},   // ... whatever it is
      {{X, o, X, o, X, X, X, X}, 0, 1},   // above and left open
      {{o, o, o, X, X, X, X, X}, 0, 2},   // above open, both sides solid
      {{o, o, o, X, o, X, X, X}, 0, 3},   // above and right open
      {{X, X, X, o, X, X, X, X}, 0, 4},   // left open, below solid
      {{X, X, X, X, o, X, X, X}, 0, 5},   // right open, below solid
      {{X, X, X, o, X, X, o, X}, 0, 6},   // left and below open
      {{X, X, X, X, X, X, o, X}, 0, 7},   // below open
      {{X, X, X, X, o, X, o, X}, 0, 8},   // right and below open
      {{o, X, X, X, X, X, X, X}, 0, 9},   // inner corners, first open diagonal wins
      {{X, X, o, X, X, o, X, o}, 0, 10},
      {{X, X, X, X, X, o, X, o}, 0, 11},
      {{X, X, X, X, X, X, X, o}, 0, 12},
      {{X, o, X, o, o, X, X, X}, 0, 1},   // one-cell column under open sky
  };
  for (const Case& c : cases) EXPECT_EQ(TowerGenerator::AtrSetter(c.n, c.current), c.id) << "expected id " << c.id;
}

// The whole cell grid and every placement of one seed, against a checked-in picture in text.
TEST(TowerGenerator, FixedSeedGivesTheSameTower) {
  TowerSettings s = Full(40);
  const std::string text = Build(s, 42).Text();
  EXPECT_EQ(text, Build(s, 42).Text());
  EXPECT_NE(text, Build(s, 43).Text());
  const std::string fixture = std::string(BH_TEST_DIR) + "/fixtures/tower/seed42-length40.txt";
  if (std::getenv("BH_UPDATE_FIXTURES")) std::ofstream(fixture) << text;
  EXPECT_EQ(text, ReadFile(fixture)) << "run with BH_UPDATE_FIXTURES=1 to accept a deliberate change";
}

TEST(TowerGenerator, DelimitShapesEachLedgeAsABlock) {
  TowerSettings s = Full(40);
  s.delimit = true;
  TowerRecorder rec = Build(s, 42);
  // Every shaped ledge cell of a full-width row run is a top, bottom or body tile, never an
  // inner corner: diagonals follow the block, not the neighbours.
  for (int r = 1; r < 39; ++r)
    for (int c = 0; c < 16; ++c) {
      const auto& e = rec.At(r, c);
      if (e.cell.solid) {
        EXPECT_TRUE(e.tileId >= 0 && e.tileId <= 8) << r << "," << c << " id " << e.tileId;
      }
    }
}

TEST(TowerGenerator, FixedTowerGoalClosingRowsAndBoss) {
  for (bool boss : {false, true}) {
    TowerSettings s = Full(60);
    s.isBoss = boss;
    TowerRecorder rec = Build(s, 5);
    ASSERT_EQ(rec.Count(TowerPiece::Goal), 1);
    for (auto& p : rec.placements())
      if (p.kind == TowerPiece::Goal) {
        EXPECT_FLOAT_EQ(p.y, 0.4f * 60 - 4.2f);
      }
    EXPECT_EQ(rec.rows(), boss ? 60 : 84);
    if (boss) continue;
    for (int c = 0; c < 16; ++c) {
      EXPECT_FALSE(rec.At(65, c).cell.solid);  // bare walls
      EXPECT_TRUE(rec.At(80, c).cell.solid);   // closing rows
      EXPECT_EQ(rec.At(83, c).tileId, -1);     // the last closing row is never shaped
      EXPECT_EQ(rec.At(59, c).tileId, -1);     // nor the tower's own last row
    }
  }
}

// Rules that hold over many seeds at the highest volumes.
TEST(TowerGenerator, PlacementLimitsOverManySeeds) {
  TowerSettings s = Full(80);
  s.enemyVol = s.trapVol = 12;
  s.itemVol = 12;
  int switches = 0, groundEnemies = 0, groundTraps = 0, coins = 0, wallSpreads = 0, leftBig = 0;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    TowerRecorder rec = Build(s, seed);
    int lastSwitch = -100;
    for (auto& p : rec.placements()) {
      if (p.kind == TowerPiece::GroundEnemy || p.kind == TowerPiece::BigEnemy) {
        ++groundEnemies;
        EXPECT_LT(p.row, 80 - 2) << "seed " << seed;
      }
      if (p.kind == TowerPiece::GroundTrap) {
        ++groundTraps;
        EXPECT_LT(p.row, 80 - 16) << "seed " << seed;
        if (p.index == 0) {
          ++switches;
          EXPECT_GE(p.row, 13) << "seed " << seed;
          EXPECT_GE(p.row - lastSwitch, 13) << "seed " << seed;
          lastSwitch = p.row;
        }
      }
      if (p.kind == TowerPiece::BigEnemy) {
        // Big enemies on the left side are mirrored and turned; those on the right get isRight.
        const bool onLeft = p.flipX;
        EXPECT_EQ(p.flipRayVec, onLeft);
        EXPECT_EQ(p.isRight, !onLeft);
        leftBig += onLeft;
      }
      if (p.kind == TowerPiece::RightSpread || p.kind == TowerPiece::LeftSpread) {
        // Laid against the face of the ledge's innermost cell of its row.
        const bool right = p.kind == TowerPiece::RightSpread;
        const int c = static_cast<int>(std::lround((p.x - (right ? -2.8f : -3.2f)) / 0.4f));
        EXPECT_TRUE(rec.At(p.row, c).cell.solid) << "seed " << seed;
        EXPECT_FALSE(rec.At(p.row, right ? c + 1 : c - 1).cell.solid) << "seed " << seed;
        EXPECT_FLOAT_EQ(p.rotZ, right ? -90.0f : 90.0f);
        ++wallSpreads;
      }
      if (p.kind == TowerPiece::GroundSpread) {
        EXPECT_NE(p.row, lastSwitch) << "seed " << seed;
      }
      if (p.kind == TowerPiece::Coin || p.kind == TowerPiece::Gem) {
        ++coins;
        EXPECT_GE(p.row, 9);
      }
    }
  }
  // The rules above must have been exercised, not passed vacuously.
  EXPECT_GT(switches, 20);
  EXPECT_GT(groundEnemies, 100);
  EXPECT_GT(groundTraps, 100);
  EXPECT_GT(coins, 100);
  EXPECT_GT(wallSpreads, 100);
  EXPECT_GT(leftBig, 20);
}

// A magnet sits in the open a row under the first coin of a trail, never elsewhere; without
// a magnet template no tower gets one (and, by the fixture above, no draw changes).
TEST(TowerGenerator, MagnetsStandAtTheFootOfCoinTrails) {
  TowerSettings s = Full(120);
  int magnets = 0, trails = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const TowerRecorder without = Build(s, seed);
    for (auto& p : without.placements()) EXPECT_NE(p.kind, TowerPiece::Magnet) << "seed " << seed;
    s.hasMagnet = true;
    const TowerRecorder rec = Build(s, seed);
    s.hasMagnet = false;
    const auto& all = rec.placements();
    std::set<int> trailRows;
    for (auto& p : all)
      if (p.kind == TowerPiece::Coin || p.kind == TowerPiece::Gem) trailRows.insert(p.row);
    for (int r : trailRows) trails += !trailRows.count(r - 1);
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i].kind != TowerPiece::Magnet) continue;
      ++magnets;
      EXPECT_EQ(TowerPieceParent(all[i].kind), "Item");
      // The trail's first coin is the next piece, a row up and at most a zig-zag aside.
      ASSERT_LT(i + 1, all.size());
      const TowerPlacement& coin = all[i + 1];
      EXPECT_TRUE(coin.kind == TowerPiece::Coin || coin.kind == TowerPiece::Gem) << "seed " << seed;
      EXPECT_EQ(coin.row, all[i].row);
      EXPECT_FALSE(trailRows.count(coin.row - 1)) << "seed " << seed << " row " << coin.row;
      EXPECT_NEAR(coin.y - all[i].y, 0.4f, 1e-4f);
      // In the open, in its own row and in the trail's.
      const int c = static_cast<int>(std::lround((all[i].x + 3.0f) / 0.4f));
      EXPECT_FALSE(rec.At(all[i].row - 1, c).cell.solid) << "seed " << seed;
      EXPECT_FALSE(rec.At(all[i].row, c).cell.solid) << "seed " << seed;
    }
  }
  EXPECT_GT(magnets, 10);
  EXPECT_LT(magnets, trails);
}

TEST(TowerGenerator, VolumeZeroPlacesNothing) {
  TowerSettings s = Full(80);
  s.enemyVol = s.trapVol = s.objectVol = s.itemVol = 0;
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    TowerRecorder rec = Build(s, seed);
    for (auto& p : rec.placements())
      EXPECT_TRUE(p.kind == TowerPiece::WallTile || p.kind == TowerPiece::Goal) << TowerPieceName(p.kind);
  }
}

// Reversed bounds give the lower bound: every ledge in progress is at least 2 wide, and two
// ledges never fill a row between them.
TEST(TowerGenerator, ReversedBoundsKeepLedgesNonEmpty) {
  TowerSettings s = Full(0);
  int widest = 0;
  for (std::uint64_t seed = 1; seed <= 100; ++seed) {
    RandomSource rnd(seed);
    TowerRecorder rec;
    TowerGenerator g(s, rnd, rec);
    g.SetUp();
    for (int i = 0; i < 400; ++i) {
      g.Grow();
      for (const auto* side : {&g.right(), &g.left()}) {
        if (side->cr) {
          EXPECT_GE(side->wide, 2) << "seed " << seed;
        }
        widest = std::max(widest, side->wide);
      }
      EXPECT_LT(g.right().wide + g.left().wide, 16) << "seed " << seed;
    }
  }
  EXPECT_LE(widest, 12);
}

TEST(TowerGenerator, EndlessStartsWith40RowsAndHoldsThree) {
  RandomSource rnd(9);
  TowerRecorder rec;
  TowerGenerator g(Full(0), rnd, rec);
  g.SetUp();
  EXPECT_EQ(g.hight(), 40);
  EXPECT_EQ(rec.Count(TowerPiece::Goal), 0);
  EXPECT_FALSE(g.WantsRow(0.4f * 40 - 16.0f));
  EXPECT_TRUE(g.WantsRow(0.4f * 40 - 15.9f));
  for (int i = 0; i < 1000; ++i) g.Grow();
  EXPECT_EQ(g.hight(), 1040);
  EXPECT_EQ(g.groundId(), 1040 * 16);
  EXPECT_EQ(g.heldRows(), 3u);
}

}  // namespace
}  // namespace bh

namespace bh {
namespace {

// A Length of 10^7 exhausted memory and 10^5 took minutes; confusions near INT_MAX overflowed
// the range draws. Such settings are clamped (with a logged error), and the tower is built.
TEST(TowerGenerator, OutsizedSettingsAreBounded) {
  struct Case {
    const char* what;
    void (*set)(TowerSettings&);
    int rows;  // rows built, closing rows included
  } cases[] = {
      {"Length", [](TowerSettings& s) { s.Length = 10'000'000; }, TowerGenerator::MAX_LENGTH + 24},
      {"confusions", [](TowerSettings& s) { s.groundConfusion = s.airConfusion = INT_MAX; s.confusion = INT_MIN; }, 60 + 24},
  };
  for (const Case& c : cases) {
    TowerSettings s = Full(60);
    c.set(s);
    EXPECT_EQ(Build(s, 7).rows(), c.rows) << c.what;
  }
}

}  // namespace
}  // namespace bh
