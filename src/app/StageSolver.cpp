#include "app/StageSolver.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <queue>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "app/Commands.h"
#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "app/Replay.h"
#include "enemies/EnemyStatus.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/DeviceCulture.h"
#include "platform/physics/Collider2D.h"
#include "player/PlayerCondition.h"
#include "stage/ItemAct_Coin.h"
#include "stage/MissionManager.h"
#include "stage/NumberStatusManager.h"

namespace bh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr float KNOB_X = 540, KNOB_Y = 400, CELL = 0.4f;

/// Solid cells of the stage (row, column), columns -1 and 16 being the side walls.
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
          out.insert(out.begin(), Vec2{CELL * static_cast<float>(c.second) - 3.0f, CELL * static_cast<float>(c.first) - 3.95f});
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

/// Ground pieces are solid (read from the built objects, never through the physics world, so
/// looking changes nothing in the run); traps and enemies on the ledges are avoided like ground.
Grid ReadGrid(World& w) {
  Grid g;
  if (GameObject* ground = w.Find("GameManager/Ground"))
    for (const auto& t : ground->children()) {
      const auto p = t->transform().position();
      g.solid.insert(Grid::CellAt(p.x, p.y));
    }
  // Hand-laid ground (floors, walls, ledges): every cell its box overlaps. The goal's own
  // slab is left out: the climb ends in the goal's trigger on it.
  const GameObject* goal = w.Find("GameManager/Goal");
  for (const BoxCollider2D* box : w.FindObjectsOfType<BoxCollider2D>()) {
    const GameObject* o = &box->gameObject();
    if (box->isTrigger() || !o->CompareTag("Ground") || !box->enabled()) continue;
    bool skip = false;
    for (const GameObject* up = o->parent(); up && !skip; up = up->parent())
      skip = up == goal || up->name() == "Ground";
    if (skip) continue;
    const Bounds b = box->bounds();
    // A cell counts when the box covers a good part of it.
    const float mx = std::min(0.15f, b.extents().x), my = std::min(0.15f, b.extents().y);
    const auto lo = Grid::CellAt(b.min().x + mx, b.min().y + my);
    const auto hi = Grid::CellAt(b.max().x - mx, b.max().y - my);
    for (int r = lo.first; r <= hi.first; ++r)
      for (int c = std::max(lo.second, -1); c <= std::min(hi.second, 16); ++c) g.solid.insert({r, c});
  }
  for (const char* group : {"GameManager/Object", "GameManager/Enemy"})
    if (GameObject* holder = w.Find(group))
      for (const auto& t : holder->children()) {
        if (!t->CompareTag("Trap") && !t->CompareTag("Enemy")) continue;
        const auto p = t->transform().position();
        for (float dx : {-0.2f, 0.2f})
          for (float dy : {0.1f, 0.45f}) g.solid.insert(Grid::CellAt(p.x + dx, p.y + dy));
      }
  return g;
}

/// One way of playing: how many enemies to fly through, whether to fetch coins in sight, how
/// long the flights run against the plain estimate, how far the knob is pulled, and a jitter
/// of the aim (later attempts, drawn from the attempt's number).
struct Style {
  int hunts = 1;
  bool coins = false;
  float flightScale = 1.0f;
  float pull = 150;
  float jitter = 0;  ///< radians
};

std::vector<Style> Styles(bool allMissions) {
  std::vector<Style> out;
  for (float scale : {1.0f, 0.85f, 1.15f, 0.7f})
    for (int hunts : allMissions ? std::vector<int>{99, 1} : std::vector<int>{1, 0, 99})
      for (bool coins : allMissions ? std::vector<bool>{true} : std::vector<bool>{false, true})
        out.push_back({hunts, coins, scale, 150, 0});
  return out;
}

Style StyleFor(int attempt, const std::vector<Style>& base) {
  if (attempt < static_cast<int>(base.size())) return base[static_cast<std::size_t>(attempt)];
  std::mt19937 rng(static_cast<std::uint32_t>(attempt));
  Style s = base[static_cast<std::size_t>(attempt) % base.size()];
  s.flightScale *= std::uniform_real_distribution<float>(0.75f, 1.25f)(rng);
  s.pull = std::uniform_real_distribution<float>(110, 190)(rng);
  s.jitter = std::uniform_real_distribution<float>(-0.25f, 0.25f)(rng);
  return s;
}

/// A boss is beaten by flying into it. Each launch at it is a decision the search varies: the
/// aim's offset from the boss, how far the knob is pulled, and a wait before launching (a
/// dodge by timing); the last one flies away and up, out of a coming strike.
struct FightChoice {
  float angle = 0;  ///< radians off the line to the boss
  float pull = 150;
  int wait = 0;  ///< frames
};
constexpr FightChoice FIGHT_CHOICES[] = {{0, 150, 0}, {0.35f, 150, 0}, {-0.35f, 150, 0}, {0, 150, 40}, {0, 100, 0}, {2.5f, 150, 0}};
constexpr int FIGHT_CHOICE_COUNT = static_cast<int>(sizeof(FIGHT_CHOICES) / sizeof(FIGHT_CHOICES[0]));

/// The stage's live boss, if any.
GameObject* LiveBoss(World& w, EnemyStatus*& status) {
  status = nullptr;
  for (const char* holder : {"GameManager/Enemies", "GameManager/Enemy"})
    if (GameObject* h = w.Find(holder))
      for (const auto& e : h->children()) {
        auto* st = e->GetComponent<EnemyStatus>();
        if (st && st->Boss && e->activeInHierarchy() && st->nowhp >= 1.0f) {
          status = st;
          return e.get();
        }
      }
  return nullptr;
}

int MissionCount(const MissionManager* m) { return m ? int{m->mission_1} + int{m->mission_2} + int{m->mission_3} : 0; }

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

/// A target in plain sight among `holder`'s children that `want` accepts, within reach.
GameObject* InSight(World& w, const char* holder, const Grid& grid, Vec2 body, bool (*want)(GameObject&), Vec2& at) {
  GameObject* h = w.Find(holder);
  if (!h) return nullptr;
  for (const auto& e : h->children()) {
    if (!e->activeInHierarchy() || !want(*e)) continue;
    const auto ep = e->transform().position();
    const Vec2 c{ep.x, ep.y + 0.3f}, d = c - body;
    const float dist = Length(d);
    if (dist < 0.8f || dist > 3.0f) continue;
    if (grid.Free(body, d / dist, dist - 0.5f) < dist - 0.5f) continue;
    at = c;
    return e.get();
  }
  return nullptr;
}

/// The fight decisions an attempt took: the choice made and the fight's state just before it.
struct FightStep {
  int choice = 0;
  float bossHp = 0;
  int health = 0;
};

/// One whole run. `fight` gives the choice of each fight decision in turn (the default
/// choice past its end); the decisions taken are appended to `steps`.
SolveResult Attempt(const SolveOptions& o, const Style& style, Clock::time_point deadline, const std::vector<int>& fight = {},
                    std::vector<FightStep>* steps = nullptr) {
  SolveResult r;
  std::error_code ec;
  fs::remove_all(o.dataDir, ec);
  WorldOptions wo;
  wo.seed = o.seed;
  wo.dataDir = o.dataDir;
  auto world = CreateGameWorld(wo);
  PrepareDirectSceneRun(*world, o.scene);
  world->LoadSceneNow(o.scene);

  auto touch = [](TouchPhase ph, float x, float y) { return Touch{0, ph, {std::round(x), std::round(y)}, {0, 0}}; };
  std::deque<std::vector<Touch>> plan;
  Grid grid;
  bool gridRead = false;
  int goalRow = 0, hunts = 0;
  PlayerCondition* pc = nullptr;
  MissionManager* missions = nullptr;
  long long frame = 0, holdUntil = -1;
  std::size_t decisions = 0;
  auto launch = [&](float angle, float pull, int flightFrames) {
    const float px = KNOB_X - std::cos(angle) * pull, py = KNOB_Y - std::sin(angle) * pull;
    plan = {{touch(TouchPhase::Began, KNOB_X, KNOB_Y)}, {touch(TouchPhase::Moved, KNOB_X, KNOB_Y)}};
    for (int k = 1; k <= 4; ++k)
      plan.push_back({touch(TouchPhase::Moved, KNOB_X + (px - KNOB_X) * k / 4.0f, KNOB_Y + (py - KNOB_Y) * k / 4.0f)});
    plan.push_back({touch(TouchPhase::Ended, px, py)});
    // A flight of known length ends at its target with a tap; an open one runs into what it hits.
    if (flightFrames > 0) {
      for (int k = 0; k < flightFrames; ++k) plan.push_back({});
      plan.push_back({touch(TouchPhase::Began, KNOB_X, KNOB_Y)});
      plan.push_back({touch(TouchPhase::Ended, KNOB_X, KNOB_Y)});
    } else {
      plan.push_back({});
    }
    ++r.launches;
  };
  for (; frame < (r.boss ? std::max(o.maxFrames, o.fightFrames) : o.maxFrames) && Clock::now() < deadline; ++frame) {
    std::vector<Touch> now;
    if (!plan.empty()) {
      now = std::move(plan.front());
      plan.pop_front();
    }
    if (!now.empty()) {
      json list = json::array();
      for (const Touch& t : now)
        list.push_back({{"id", t.fingerId}, {"phase", std::string(TouchPhaseName(t.phase))}, {"x", t.position.x}, {"y", t.position.y}});
      r.script.push_back({{"frame", frame}, {"touches", list}});
    }
    world->input().SetFrameTouches(now);
    world->Step(1.0f / 60.0f);
    GameObject* gm = world->Find("GameManager");
    pc = gm ? gm->GetComponent<PlayerCondition>() : nullptr;
    if (!pc) break;
    missions = gm->GetComponent<MissionManager>();
    if (!gridRead) {
      gridRead = true;
      grid = ReadGrid(*world);
      if (GameObject* goal = world->Find("GameManager/Goal")) {
        r.goalY = goal->transform().position().y;
        goalRow = Grid::CellAt(0, r.goalY).first;
      }
    }
    GameObject* player = world->Find("GameManager/player_Tate");
    if (!player) break;
    const auto pos = player->transform().position();
    r.reachedY = std::max(r.reachedY, pos.y);
    if (pc->isGoal || pc->isDeath) break;
    if (!plan.empty() || pc->isRocket || pc->isRocketReady) continue;
    EnemyStatus* bossStatus = nullptr;
    if (GameObject* boss = LiveBoss(*world, bossStatus)) {
      r.boss = true;
      r.bossHp = bossStatus->nowhp;
      if (pc->isSticking) {  // dropped by a tap, back to the floor the boss walks on
        plan = {{touch(TouchPhase::Began, KNOB_X, KNOB_Y)}, {touch(TouchPhase::Ended, KNOB_X, KNOB_Y)}, {}};
        continue;
      }
      if (!pc->isGround || pc->enegy <= 60.0f || frame < holdUntil) continue;
      FightChoice c;
      if (holdUntil < 0) {
        const int pick = decisions < fight.size() ? fight[decisions] : 0;
        if (steps) steps->push_back({pick, bossStatus->nowhp, pc->health});
        ++decisions;
        c = FIGHT_CHOICES[pick];
        if (c.wait > 0) {
          holdUntil = frame + c.wait;
          continue;
        }
      }
      holdUntil = -1;
      const auto bp = boss->transform().position();
      const float angle = std::atan2(bp.y + 0.5f - (pos.y + 0.4f), bp.x - pos.x) + c.angle;
      launch(angle, c.pull, 0);
      continue;
    }
    if (pc->enegy < (pc->isGround || pc->isSticking ? 60.0f : 30.0f)) continue;
    const Vec2 body{pos.x, pos.y + 0.4f};
    // The way up: a breadth-first walk over the free cells to the goal's rows; the farthest
    // cell of it in plain sight is where the next flight goes.
    const auto path = grid.PathUp(body, goalRow);
    if (path.empty()) continue;
    Vec2 target = path.front();
    for (const Vec2& c : path) {
      const Vec2 d = c - body;
      const float dist = Length(d);
      if (dist > 0.3f && grid.Free(body, d / dist, dist + 0.2f) >= dist + 0.2f) target = c;
    }
    // A rocket hit defeats the stage's small enemies: fly through one in plain sight; a
    // coin in plain sight is fetched on the way.
    float overshoot = 0.0f;
    Vec2 at{};
    if (hunts < style.hunts &&
        InSight(*world, "GameManager/Enemy", grid, body,
                [](GameObject& e) {
                  const auto* st = e.GetComponent<EnemyStatus>();
                  return st && st->nowhp >= 1.0f && !st->Boss;
                },
                at)) {
      target = at;
      overshoot = 0.3f;
      ++hunts;
    } else if (style.coins &&
               InSight(*world, "GameManager/Item", grid, body, [](GameObject& e) { return e.GetComponent<ItemAct_Coin>() != nullptr; },
                       at)) {
      target = at;
    }
    const Vec2 to = target - body;
    const float dist = Length(to);
    if (dist < 0.3f) continue;
    // The flight runs at about 10 units a second; a tap ends it at the target.
    launch(std::atan2(to.y, to.x) + style.jitter, style.pull,
           std::max(1, static_cast<int>((dist + overshoot) / 10.0f * 60.0f * style.flightScale) - 1));
  }
  r.frames = frame + 1;
  if (pc) {
    // A stage without a time limit ends in isGoal when its clock runs out: no clear.
    const auto* clock = world->FindObjectOfType<NumberStatusManager>();
    r.cleared = pc->isGoal && !(clock && clock->timeUp);
    r.coins = pc->coin;
    r.gems = pc->gem;
    r.health = pc->health;
  }
  if (missions) r.kills = missions->killEnemyNumber;
  if (r.boss) {
    EnemyStatus* st = nullptr;
    r.bossHp = LiveBoss(*world, st) ? st->nowhp : 0.0f;
  }
  // The goal mission is filed with the clear; coins and enemies are known by now.
  r.missions = (r.cleared ? 1 : 0) + (missions && missions->coinNumber > 0 && missions->getCoinNumber >= missions->coinNumber) +
               (missions && missions->killEnemyNumber >= missions->enemyNumber);
  r.missions = std::max(r.missions, MissionCount(missions));
  return r;
}

bool Better(const SolveResult& a, const SolveResult& b) {
  if (a.cleared != b.cleared) return a.cleared;
  if (a.missions != b.missions) return a.missions > b.missions;
  if (a.boss && b.boss && a.bossHp != b.bossHp) return a.bossHp < b.bossHp;
  return a.reachedY > b.reachedY;
}

/// How far a lost fight got: the boss's hit points taken count most, the health kept next.
double FightScore(const SolveResult& r) {
  return (r.cleared ? 1e6 : 0) + 1e4 * r.missions - 4.0 * r.bossHp + r.health + 1e-4 * static_cast<double>(r.frames);
}

bool Done(const SolveOptions& o, const SolveResult& r) { return r.cleared && (!o.allMissions || r.missions == 3); }

/// Boss stages: a best-first search over the fight's launch choices. A node is a list of
/// choices (the default past its end) scored by its whole run; expanding the best node tries
/// every other choice at each of the last few decisions before its run ended, so the search
/// backs up from a lost fight to the launches that led into it. The run from the stage's
/// start is the saved state: the game is deterministic, so replaying the choices puts the
/// fight back where it was, and the found touches replay the same way.
SolveResult SearchFight(const SolveOptions& o, const Style& style, Clock::time_point deadline, SolveResult best,
                        std::vector<FightStep> firstSteps, int& attempts) {
  constexpr std::size_t BACK_UP = 4;
  struct Node {
    double score;
    std::vector<int> taken;  ///< the choices of every decision its run took
  };
  auto worse = [](const Node& a, const Node& b) { return a.score < b.score; };
  std::priority_queue<Node, std::vector<Node>, decltype(worse)> open(worse);
  std::set<std::vector<int>> tried{{}};
  auto takenOf = [](const std::vector<FightStep>& steps) {
    std::vector<int> out;
    for (const FightStep& s : steps) out.push_back(s.choice);
    return out;
  };
  open.push({FightScore(best), takenOf(firstSteps)});
  while (!open.empty() && !Done(o, best) && Clock::now() < deadline) {
    const Node node = open.top();
    open.pop();
    const std::size_t n = node.taken.size();
    for (std::size_t back = 1; back <= std::min(BACK_UP, n) && !Done(o, best); ++back) {
      const std::size_t at = n - back;
      for (int c = 0; c < FIGHT_CHOICE_COUNT && !Done(o, best) && Clock::now() < deadline; ++c) {
        if (c == node.taken[at]) continue;
        std::vector<int> choices(node.taken.begin(), node.taken.begin() + static_cast<std::ptrdiff_t>(at));
        choices.push_back(c);
        if (!tried.insert(choices).second) continue;
        std::vector<FightStep> steps;
        SolveResult r = Attempt(o, style, deadline, choices, &steps);
        ++attempts;
        if (o.trace)
          std::fprintf(stderr, "fight %d: goal %d boss hp %.0f health %d after %zu launches at the boss, %lld frames\n", attempts,
                       r.cleared, r.bossHp, r.health, steps.size(), r.frames);
        open.push({FightScore(r), takenOf(steps)});
        if (Better(r, best)) best = std::move(r);
      }
    }
  }
  return best;
}

}  // namespace

SolveResult SolveStage(const SolveOptions& o) {
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.budgetSeconds));
  const auto base = Styles(o.allMissions);
  SolveResult best;
  best.reachedY = -1e9f;
  int attempt = 0;
  for (; Clock::now() < deadline; ++attempt) {
    std::vector<FightStep> steps;
    SolveResult r = Attempt(o, StyleFor(attempt, base), deadline, {}, &steps);
    if (r.boss && !Done(o, r)) {
      ++attempt;
      best = SearchFight(o, StyleFor(0, base), deadline, std::move(r), std::move(steps), attempt);
      break;
    }
    if (o.trace)
      std::fprintf(stderr, "attempt %d: goal %d missions %d reached %.1f of %.1f in %lld frames\n", attempt, r.cleared, r.missions,
                   r.reachedY, r.goalY, r.frames);
    if (attempt == 0 || Better(r, best)) best = std::move(r);
    if (Done(o, best)) {
      ++attempt;
      break;
    }
  }
  best.attempts = attempt;
  best.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return best;
}

void RegisterSolveCommand() {
  RegisterCommand(
      "solve", "brindlehop solve --scene NAME [--missions goal|all] [--budget SECONDS] [--seed N] --out FILE", [](const CommandLine& cl) {
        if (auto bad = cl.Unknown({"--scene", "--missions", "--budget", "--seed", "--out", "--max-frames", "--trace"}); !bad.empty())
          throw UsageError{"unknown option " + bad.front()};
        const auto scene = cl.Value("--scene");
        const auto out = cl.Value("--out");
        if (!scene || !out) throw UsageError{"solve needs --scene NAME and --out FILE"};
        SolveOptions o;
        o.scene = *scene;
        const std::string missions = cl.Value("--missions").value_or("goal");
        if (missions != "goal" && missions != "all") throw UsageError{"--missions is goal or all, not " + missions};
        o.allMissions = missions == "all";
        try {
          if (auto b = cl.Value("--budget")) o.budgetSeconds = std::stod(*b);
          if (auto s = cl.Value("--seed")) o.seed = std::stoull(*s);
          if (auto m = cl.Value("--max-frames")) o.maxFrames = std::stoll(*m);
        } catch (const std::exception&) {
          throw UsageError{"--budget, --seed and --max-frames take numbers"};
        }
        if (o.budgetSeconds <= 0 || o.maxFrames <= 0) throw UsageError{"--budget and --max-frames must be positive"};
        o.trace = cl.Has("--trace");
        const fs::path temp = fs::temp_directory_path() / ("brindlehop-solve-" + std::to_string(::getpid()));
        o.dataDir = temp;
        // The replay runs with this region; so does the search, so that what it found replays.
        OverrideDeviceRegion(std::string(REPLAY_DEVICE_REGION));
        Log::SetEchoLevel(LogLevel::Error);
        SolveResult r;
        try {
          r = SolveStage(o);
        } catch (const ContentError& e) {
          std::fprintf(stderr, "%s\n", e.what());
          return 2;
        }
        // The runner records the replay from the found touches, so the file is what
        // `brindlehop replay` plays; a second of frames after the goal files the clear.
        RunOptions run;
        run.scene = o.scene;
        run.seed = o.seed;
        run.frames = r.cleared ? r.frames + 60 : r.frames;
        run.inputJson = r.script;
        run.recordFile = *out;
        run.dumpFile.clear();
        run.dataDir = temp;
        std::error_code ec;
        fs::remove_all(temp, ec);
        json result;
        run.atEnd = [&](World& w) { result = RunResultOf(w); };
        const int code = RunHeadless(run);
        fs::remove_all(temp, ec);
        if (code != 0) return code;
        json report = {{"cleared", r.cleared},   {"missions", r.missions}, {"attempts", r.attempts},
                       {"seconds", r.seconds},   {"frames", run.frames},   {"launches", r.launches},
                       {"reached", r.reachedY},  {"goalY", r.goalY},       {"coin", r.coins},
                       {"kills", r.kills},       {"replay", result}};
        std::printf("%s\n", report.dump().c_str());
        return r.cleared ? 0 : 1;
      });
}

}  // namespace bh
