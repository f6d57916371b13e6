// The maze of the bonus stages: the carve on its own for many seeds and sizes, then the two
// bonus stage scenes built in a headless world and walked cell by cell from the entry.
#include "procedural/MakeMaze.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "common/SandboxFixture.h"
#include "platform/core/Random.h"
#include "stage/ItemAct_BounusChest.h"
#include "stage/ItemAct_Coin.h"
#include "stage/gimmicks/BounusBlock.h"

namespace bh::test {
namespace {

using MazeData = MazeGrid::MazeData;

// Road cells reachable from `from` through road cells.
int Reachable(const MazeGrid& m, int col, int row) {
  std::vector<bool> seen(static_cast<std::size_t>(m.width() * m.height()), false);
  std::deque<std::pair<int, int>> open{{col, row}};
  // Cells are marked when queued, not when taken out, so a cell with several open neighbours is
  // queued and counted once. The start is counted without a check, so callers must pass a road
  // cell.
  seen[static_cast<std::size_t>(m.Index(col, row))] = true;
  int n = 0;
  while (!open.empty()) {
    auto [c, r] = open.front();
    open.pop_front();
    ++n;
    for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nc = c + dc, nr = r + dr;
      // The bounds test has to come before Index, which would otherwise turn a column off the edge
      // into a cell of another row.
      if (nc < 0 || nr < 0 || nc >= m.width() || nr >= m.height()) continue;
      const auto i = static_cast<std::size_t>(m.Index(nc, nr));
      if (seen[i] || m.At(nc, nr) != MazeData::ROAD) continue;
      seen[i] = true;
      open.emplace_back(nc, nr);
    }
  }
  return n;
}

TEST(MazeGrid, EveryRoomIsCarvedIntoOneTreeForManySeedsAndSizes) {
  struct Case {
    int w, h;
    int width, height;  // after raising even sizes
  };
  // Even sizes are raised to the next odd number, so 8x12 becomes 9x13: rooms lie on odd columns
  // and rows, with a wall needed on both outer sides.
  for (const Case c : {Case{9, 109, 9, 109}, Case{8, 12, 9, 13}, Case{9, 75, 9, 75}, Case{3, 9, 3, 9}, Case{21, 5, 21, 5}}) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " seed " << seed);
      MazeGrid m(c.w, c.h);
      ASSERT_EQ(m.width(), c.width);
      ASSERT_EQ(m.height(), c.height);
      RandomSource rnd(seed);
      m.DigMap(rnd);
      ASSERT_EQ(m.pointNum(), 0);
      int roads = 0;
      for (int r = 0; r < m.height(); ++r)
        for (int col = 0; col < m.width(); ++col) {
          const bool room = col % 2 == 1 && r % 2 == 1;
          if (room) {
            ASSERT_EQ(m.At(col, r), MazeData::ROAD) << col << "," << r;
          }
          if (col == 0 || r == 0 || col == m.width() - 1 || r == m.height() - 1) {
            ASSERT_EQ(m.At(col, r), MazeData::WALL);
          }
          roads += m.At(col, r) == MazeData::ROAD;
        }
      // Joining n rooms without a loop takes n - 1 connectors. A 9x109 grid has 4 * 54 = 216 rooms
      // and so 216 + 215 = 431 roads. This count and the reachability check below together prove a
      // tree: an extra connector breaks the first, a cut-off part the second.
      EXPECT_EQ(roads, 2 * m.rooms() - 1) << "a tree: one connector fewer than rooms";
      EXPECT_EQ(Reachable(m, 1, 1), roads) << "connected";
    }
  }
  // A single room: nothing to carve, everything stays wall.
  MazeGrid one(3, 3);
  RandomSource rnd(1);
  // Kept out of the table because the road formula would give 1 for a single room, while the carve
  // leaves 0.
  one.DigMap(rnd);
  EXPECT_EQ(one.At(1, 1), MazeData::WALL);
}

// The scenes as the game builds them: the maze object's blocks and coins, walked from the
// open strip below the first built row.
class BonusMaze : public WorldTest {
 protected:
  // Builds a fresh world from the current seed, so set seed before calling. The record service is
  // registered before the scene loads, so that the scene's objects find the recorder from the
  // start. The results go into fields because gtest's ASSERT macros need a function returning
  // void.
  void Load(int stage) {
    MakeWorld(GameContent(), seed);
    records = std::make_shared<RecordingStageRecords>();
    records->world = &world();
    world().services().Set<StageRecordService>(records);
    const std::string n = std::to_string(stage);
    world().LoadSceneNow((GameContent() / ("packages/stage/bounus" + n) / "scenes" / ("Bounus_" + n + ".json")).string());
    Step(2);
    maze = world().FindObjectOfType<MakeMaze>();
    ASSERT_NE(maze, nullptr);
    ASSERT_NE(maze->maze(), nullptr);
    pc = world().Find("GameManager")->GetComponent<PlayerCondition>();
  }
  // Cell of a world position, or (-1, -1) off the grid.
  std::pair<int, int> CellOf(Vec3 p) const {
    const Vec3 local = maze->transform().InverseTransformPoint(p);
    const MazeGrid& m = *maze->maze();
    // Columns are centred on the maze object: with 9 columns, a local x of 0 gives (0 + 4 cells) /
    // cell = column 4. Rows count up from BOTTOM, which is row 0. Rounding assigns anything within
    // half a cell of a centre to that cell, which matters for coins lying off centre.
    const int col = static_cast<int>(std::lround((local.x + MakeMaze::CELL * (m.width() - 1) / 2.0f) / MakeMaze::CELL));
    const int row = static_cast<int>(std::lround((local.y - MakeMaze::BOTTOM) / MakeMaze::CELL));
    return {col, row};
  }
  template <class T>
  std::vector<T*> All() {
    std::vector<T*> out;
    world().ForEachObject([&](GameObject& g) {
      // Objects already marked for destruction can still be visited, and would inflate the counts
      // of blocks and coins.
      if (T* c = g.GetComponent<T>(); c && !g.IsDestroyRequested()) out.push_back(c);
    });
    return out;
  }
  // Cells without a block, reachable from the unbuilt row 0 (the entry) and ending at the
  // unbuilt top row; returns the reached set.
  std::set<std::pair<int, int>> Walk() {
    const MazeGrid& m = *maze->maze();
    std::set<std::pair<int, int>> blocked;
    // Obstacles come from the blocks standing in the world, not from the grid's walls, so
    // knocked-out cells count as open.
    for (BounusBlock* b : All<BounusBlock>()) blocked.insert(CellOf(b->transform().position()));
    std::set<std::pair<int, int>> seen;
    std::deque<std::pair<int, int>> open;
    // All inner columns of row 0 are starting points, since the player can enter from anywhere
    // along the open strip.
    for (int c = 1; c < m.width() - 1; ++c) open.emplace_back(c, 0), seen.emplace(c, 0);
    while (!open.empty()) {
      auto [c, r] = open.front();
      open.pop_front();
      for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const std::pair<int, int> n{c + dc, r + dr};
        if (n.first < 0 || n.second < 0 || n.first >= m.width() || n.second >= m.height()) continue;
        if (blocked.count(n) || seen.count(n)) continue;
        seen.insert(n);
        open.push_back(n);
      }
    }
    return seen;
  }

  std::uint64_t seed = 1;
  std::shared_ptr<RecordingStageRecords> records;
  // Points into the world of the latest Load; another Load replaces that world, so pointers taken
  // earlier must not be kept.
  MakeMaze* maze = nullptr;
  PlayerCondition* pc = nullptr;
};

TEST_F(BonusMaze, StageOneLaysACoinOnEveryRoadAndEveryKnockedOutBlockAndAllOfItIsReachable) {
  for (const std::uint64_t s : {1u, 7u, 23u}) {
    SCOPED_TRACE(s);
    seed = s;
    Load(1);
    const MazeGrid& m = *maze->maze();
    int roads = 0, walls = 0;
    // Rows 0 and height - 1 are left out because they are not built, so walls is the number of
    // blocks there would be before any are knocked out.
    for (int r = 1; r <= m.height() - 2; ++r)
      for (int c = 0; c < m.width(); ++c) (m.At(c, r) == MazeData::ROAD ? roads : walls) += 1;
    ASSERT_EQ(maze->knockedOut().size(), 69u);
    std::set<int> knocked(maze->knockedOut().begin(), maze->knockedOut().end());
    EXPECT_EQ(knocked.size(), 69u) << "each block once";
    for (int cell : knocked) {
      // A cell number is row * width + column. At width 9, cell 19 is column 1, row 2: the
      // connector between the rooms (1,1) and (1,3).
      const int c = cell % m.width(), r = cell / m.width();
      EXPECT_TRUE(c >= 1 && c <= 7 && MazeGrid::IsConnector(c, r) && r >= 1 && r <= m.height() - 2) << c << "," << r;
    }
    EXPECT_EQ(All<BounusBlock>().size(), static_cast<std::size_t>(walls - 69));
    const auto coins = All<ItemAct_Coin>();
    // Each knocked-out wall turns one block into one coin: 431 roads + 69 = 500.
    EXPECT_EQ(coins.size(), static_cast<std::size_t>(roads + 69));
    EXPECT_EQ(coins.size(), 500u) << "exactly what the chest asks for";
    const auto reached = Walk();
    for (ItemAct_Coin* coin : coins) EXPECT_TRUE(reached.count(CellOf(coin->transform().position())));
    const auto chests = All<ItemAct_BounusChest>();
    ASSERT_EQ(chests.size(), 1u);
    EXPECT_TRUE(reached.count(CellOf(chests[0]->transform().position()))) << "the chest is reachable";
  }
}

TEST_F(BonusMaze, StageTwoOpensItsTopRowAndLaysNoRoadCoins) {
  Load(2);
  const MazeGrid& m = *maze->maze();
  EXPECT_EQ(maze->knockedOut().size(), 69u);
  std::set<std::pair<int, int>> blocks;
  for (BounusBlock* b : All<BounusBlock>()) blocks.insert(CellOf(b->transform().position()));
  // The last built row, one below the unbuilt top row of the grid.
  const int top = m.height() - 2;
  for (int c = 1; c <= m.width() - 3; ++c) EXPECT_FALSE(blocks.count({c, top})) << "open at " << c;
  EXPECT_TRUE(blocks.count({0, top}));
  EXPECT_TRUE(blocks.count({m.width() - 1, top}));
  // Its coins are the blocks' own four, scattered beside them: none lies on a road cell's
  // centre, and those on the road sides are enough for the chest.
  const auto reached = Walk();
  int reachable = 0;
  for (ItemAct_Coin* coin : All<ItemAct_Coin>()) {
    const Vec3 local = maze->transform().InverseTransformPoint(coin->transform().position());
    const auto cell = CellOf(coin->transform().position());
    const Vec3 centre = maze->CellPosition(cell.first, cell.second);
    EXPECT_GT(std::fabs(local.x - centre.x) + std::fabs(local.y - centre.y), 0.1f);
    // Adds one when the coin's cell can be walked to; coins that ended up in a blocked cell are
    // not counted.
    reachable += reached.count(cell) > 0;
  }
  EXPECT_GE(reachable, 500);
  EXPECT_TRUE(reached.count(CellOf(All<ItemAct_BounusChest>().at(0)->transform().position())));
}

TEST_F(BonusMaze, TheChestEndsTheStageOnlyAfter500Coins) {
  Load(1);
  ItemAct_BounusChest* chest = All<ItemAct_BounusChest>().at(0);
  GameObject* player = world().Find("GameManager/player_Tate");
  auto* touch = player->GetComponent<BoxCollider2D>();
  // The order matters: both counts use the same world, so 499 must be refused before 500 sets
  // isGoal.
  for (const int coins : {499, 500}) {
    SCOPED_TRACE(coins);
    pc->coin = coins;
    Step(1);
    // The touch is delivered by hand with the player's own collider, so the player need not walk
    // the maze.
    chest->OnTriggerEnter2D(*touch);
    Step(1);
    EXPECT_EQ(pc->isGoal, coins >= 500);
  }
  bool filed = false;
  // Matches only the start of a recorded call, so whatever arguments follow the stage are ignored.
  for (const std::string& c : records->calls) filed = filed || c.rfind("SaveClearStar 101-1", 0) == 0;
  EXPECT_TRUE(filed);
}

}  // namespace
}  // namespace bh::test
