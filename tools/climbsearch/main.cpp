// Plays a tower stage through its knob, the way a patient player would, and writes the
// touches as an input script (the tower replay fixture is recorded from it):
//
//   tower_climb_search SCENE SEED OUT.json [MAX_FRAMES]
//
// Whenever the character is neither aiming nor flying and has energy, it looks along a fan
// of directions over the tower's ground cells (read from the built tiles, never through the
// physics world, so looking changes nothing in the run), pulls the knob away from the
// direction with the most clear climb and lets go; in flight it taps the knob to end the
// flight just before a ledge or wall, and aims again from the air. The run is the runner's
// own loop (same world set-up, same touches per frame), so the script replays exactly.
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "enemies/EnemyStatus.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "player/PlayerCondition.h"
#include "stage/MissionManager.h"

namespace {

using nlohmann::json;
using bh::Touch;
using bh::TouchPhase;
using bh::Vec2;

constexpr float KNOB_X = 540, KNOB_Y = 400, PULL = 150;
constexpr float CELL = 0.4f;

/// Solid cells of the tower (row, column), columns -1 and 16 being the side walls.
struct Grid {
  std::set<std::pair<int, int>> solid;
  [[nodiscard]] static std::pair<int, int> CellAt(float x, float y) {
    return {static_cast<int>(std::floor((y + 3.95f) / CELL + 0.5f)), static_cast<int>(std::floor((x + 3.0f) / CELL + 0.5f))};
  }
  [[nodiscard]] bool Solid(float x, float y) const {
    if (x < -3.2f || x > 3.2f || y < -4.15f) return true;
    return solid.count(CellAt(x, y)) > 0;
  }
  /// Cell centres from the cell of `from` to the first cell at `goalRow` or above, through
  /// free cells (four-way steps); empty when there is no way.
  [[nodiscard]] std::vector<Vec2> PathUp(Vec2 from, int goalRow) const {
    const auto start = CellAt(from.x, from.y);
    std::map<std::pair<int, int>, std::pair<int, int>> came{{start, start}};
    std::deque<std::pair<int, int>> open{start};
    while (!open.empty()) {
      const auto cur = open.front();
      open.pop_front();
      if (cur.first >= goalRow) {
        std::vector<Vec2> out;
        for (auto c = cur; c != start; c = came[c])
          out.insert(out.begin(), Vec2{0.4f * static_cast<float>(c.second) - 3.0f, 0.4f * static_cast<float>(c.first) - 3.95f});
        return out;
      }
      for (auto [dr, dc] : {std::pair{1, 0}, {0, -1}, {0, 1}, {-1, 0}}) {
        const std::pair<int, int> n{cur.first + dr, cur.second + dc};
        if (n.second < 0 || n.second > 15 || n.first < 0 || solid.count(n) || came.count(n)) continue;
        came[n] = cur;
        open.push_back(n);
      }
    }
    return {};
  }
  /// Free distance from `p` along `d` for a body about 0.4 wide, up to `limit`.
  [[nodiscard]] float Free(Vec2 p, Vec2 d, float limit) const {
    const Vec2 side{-d.y * 0.17f, d.x * 0.17f};
    for (float s = 0.05f; s < limit; s += 0.05f) {
      const Vec2 q = p + d * s;
      if (Solid(q.x, q.y) || Solid(q.x + side.x, q.y + side.y) || Solid(q.x - side.x, q.y - side.y)) return s;
    }
    return limit;
  }
};

/// Ground tiles are solid; traps and enemies standing on the ledges are avoided like ground.
Grid ReadGrid(bh::World& w) {
  Grid g;
  if (bh::GameObject* ground = w.Find("GameManager/Ground"))
    for (const auto& t : ground->children()) {
      const auto p = t->transform().position();
      g.solid.insert(Grid::CellAt(p.x, p.y));
    }
  for (const char* group : {"GameManager/Object", "GameManager/Enemy"})
    if (bh::GameObject* holder = w.Find(group))
      for (const auto& t : holder->children()) {
        if (!t->CompareTag("Trap") && !t->CompareTag("Enemy")) continue;
        const auto p = t->transform().position();
        for (float dx : {-0.2f, 0.2f})
          for (float dy : {0.1f, 0.45f}) g.solid.insert(Grid::CellAt(p.x + dx, p.y + dy));
      }
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: tower_climb_search SCENE SEED OUT.json [MAX_FRAMES]\n");
    return 2;
  }
  const std::string scene = argv[1];
  const long long maxFrames = argc > 4 ? std::stoll(argv[4]) : 6000;
  bh::Log::SetEchoLevel(bh::LogLevel::Error);
  bh::WorldOptions wo;
  wo.seed = static_cast<std::uint64_t>(std::stoull(argv[2]));
  wo.dataDir = std::filesystem::temp_directory_path() / "bh-climbsearch";
  std::filesystem::remove_all(wo.dataDir);
  auto world = bh::CreateGameWorld(wo);
  bh::PrepareDirectSceneRun(*world, scene);
  world->LoadSceneNow(scene);

  json script = json::array();
  int goalRow = 0;
  bool hunted = false;
  std::vector<std::vector<Touch>> plan;
  Grid grid;
  int launches = 0;
  long long frame = 0;
  bh::PlayerCondition* pc = nullptr;
  auto touch = [](TouchPhase ph, float x, float y) { return Touch{0, ph, {std::round(x), std::round(y)}, {0, 0}}; };
  for (; frame < maxFrames; ++frame) {
    std::vector<Touch> now;
    if (!plan.empty()) {
      now = plan.front();
      plan.erase(plan.begin());
    }
    if (!now.empty()) {
      json list = json::array();
      for (const Touch& t : now)
        list.push_back({{"id", t.fingerId}, {"phase", std::string(bh::TouchPhaseName(t.phase))}, {"x", t.position.x}, {"y", t.position.y}});
      script.push_back({{"frame", frame}, {"touches", list}});
    }
    world->input().SetFrameTouches(now);
    world->Step(1.0f / 60.0f);
    bh::GameObject* gm = world->Find("GameManager");
    pc = gm ? gm->GetComponent<bh::PlayerCondition>() : nullptr;
    if (!pc) return 1;
    if (grid.solid.empty()) {
      grid = ReadGrid(*world);
      if (bh::GameObject* goal = world->Find("GameManager/Goal"))
        goalRow = Grid::CellAt(0, goal->transform().position().y).first;
      if (std::getenv("CLIMB_TRACE")) std::fprintf(stderr, "frame %lld: %zu ground cells\n", frame, grid.solid.size());
    }
    if (pc->isGoal || pc->isDeath) break;
    const auto pos = gm->GetChild(1)->transform().position();
    const Vec2 body{pos.x, pos.y + 0.4f};
    if (std::getenv("CLIMB_TRACE") && frame % 120 == 0)
      std::fprintf(stderr, "frame %lld at (%.2f, %.2f) enegy %.0f ground %d stick %d rocket %d\n", frame, pos.x, pos.y,
                   pc->enegy, pc->isGround, pc->isSticking, pc->isRocket);
    if (!plan.empty()) continue;
    if (pc->isRocket || pc->isRocketReady) continue;
    if (pc->enegy < (pc->isGround || pc->isSticking ? 60.0f : 30.0f)) continue;
    // The way up: a breadth-first walk over the free cells to the goal's rows, then the
    // farthest cell of that way in plain sight is where the next flight goes.
    const auto path = grid.PathUp(body, goalRow);
    if (path.empty()) continue;
    Vec2 target = path.front();
    for (const Vec2& c : path) {
      const Vec2 d = c - body;
      const float dist = std::sqrt(d.x * d.x + d.y * d.y);
      if (dist > 0.3f && grid.Free(body, d / dist, dist + 0.2f) >= dist + 0.2f) target = c;
    }
    // Once in the climb, a rocket hit on an enemy in plain sight (one hit defeats those of
    // the tower): fly through it.
    float overshoot = 0.0f;
    if (!hunted) {
      if (bh::GameObject* enemies = world->Find("GameManager/Enemy"))
        for (const auto& e : enemies->children()) {
          const auto* st = e->GetComponent<bh::EnemyStatus>();
          if (!st || st->nowhp < 1.0f || st->Boss) continue;
          const auto ep = e->transform().position();
          const Vec2 c{ep.x, ep.y + 0.3f}, d = c - body;
          const float dist = std::sqrt(d.x * d.x + d.y * d.y);
          if (dist < 0.8f || dist > 3.0f) continue;
          if (grid.Free(body, d / dist, dist - 0.5f) < dist - 0.5f) continue;
          target = c;
          overshoot = 0.3f;
          hunted = true;
          break;
        }
    }
    const Vec2 to = target - body;
    const float dist = std::sqrt(to.x * to.x + to.y * to.y);
    if (dist < 0.3f) continue;
    const float bestAngle = std::atan2(to.y, to.x);
    const float px = KNOB_X - std::cos(bestAngle) * PULL, py = KNOB_Y - std::sin(bestAngle) * PULL;
    plan = {{touch(TouchPhase::Began, KNOB_X, KNOB_Y)}, {touch(TouchPhase::Moved, KNOB_X, KNOB_Y)}};
    for (int k = 1; k <= 4; ++k)
      plan.push_back({touch(TouchPhase::Moved, KNOB_X + (px - KNOB_X) * k / 4.0f, KNOB_Y + (py - KNOB_Y) * k / 4.0f)});
    plan.push_back({touch(TouchPhase::Ended, px, py)});
    // The flight then runs to the target (10 units a second) and a tap ends it.
    const float free = dist;
    const int flightFrames = std::max(1, static_cast<int>((dist + overshoot) / 10.0f * 60.0f) - 1);
    for (int k = 0; k < flightFrames; ++k) plan.push_back({});
    plan.push_back({touch(TouchPhase::Began, KNOB_X, KNOB_Y)});
    plan.push_back({touch(TouchPhase::Ended, KNOB_X, KNOB_Y)});
    ++launches;
    if (std::getenv("CLIMB_TRACE"))
      std::fprintf(stderr, "launch at frame %lld from (%.2f, %.2f): angle %.0f free %.2f flight %d frames\n", frame, body.x,
                   body.y, bestAngle * 57.3f, free, flightFrames);
  }
  int kills = 0;
  if (auto* m = world->Find("GameManager")->GetComponent<bh::MissionManager>()) kills = m->killEnemyNumber;
  std::printf("frames %lld launches %d goal %d death %d health %d coins %d gems %d kills %d\n", frame + 1, launches,
              pc && pc->isGoal, pc && pc->isDeath, pc ? pc->health : -1, pc ? pc->coin : -1, pc ? pc->gem : -1, kills);
  std::ofstream(argv[3]) << script.dump(1) << "\n";
  return pc && pc->isGoal ? 0 : 1;
}
