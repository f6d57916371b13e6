/*
 * Samples the character's position against the stage clock and exchanges paths with the key-value
 * store as packed JSON. AfterStep drives it: while run_ yields nothing it looks for a
 * PlayerCondition and hands it to Begin, which resets the per-run state and may place a ghost from
 * what Load returns. Further calls extend path_ until a death or goal sets done_. A goal loads the
 * stored run again and overwrites it only when beaten.
 */
#include "app/StageGhosts.h"

#include <cmath>

#include "app/ReplayPack.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/KeyValueStore.h"
#include "player/MainStatusManager.h"
#include "player/PlayerCondition.h"
#include "player/TateMain.h"
#include "stage/NumberStatusManager.h"

namespace bh {

namespace {
// A path holds one sample a frame: an hour at 60 frames a second at most.
constexpr std::size_t MAX_GHOST_SAMPLES = 60 * 60 * 60;
constexpr std::size_t MAX_GHOST_TEXT_BYTES = std::size_t{8} << 20;

// Rounds to thousandths: 1.23456 becomes 1.235.
float Rounded(float v) { return std::round(v * 1000.0f) / 1000.0f; }
}  // namespace

std::string GhostKey(int chapter, int stage) { return "GHOST_" + std::to_string(chapter) + "_" + std::to_string(stage); }

StageGhosts::Kept StageGhosts::Load(int chapter, int stage) {
  Kept kept;
  const std::string key = GhostKey(chapter, stage);
  const std::string packed = Prefs().GetString(key);
  if (packed.empty()) return kept;
  try {
    const nlohmann::json j = ParseJsonText(UnpackText(packed, MAX_GHOST_TEXT_BYTES, key), key);
    // The order matters: operator[] on a const json needs the key to exist, so each contains test
    // comes before its lookup.
    if (!j.is_object() || !j.contains("clearTime") || !j["clearTime"].is_number_integer() || !j.contains("path") ||
        !j["path"].is_array() || j["path"].size() > MAX_GHOST_SAMPLES)
      throw ContentError(key, "", "not a ghost run");
    for (const auto& s : j["path"]) {
      if (!s.is_array() || s.size() != 3 || !s[0].is_number() || !s[1].is_number() || !s[2].is_number())
        throw ContentError(key, "/path", "a sample is [t, x, y]");
      kept.path.push_back({s[0].get<float>(), s[1].get<float>(), s[2].get<float>()});
    }
    kept.clearTime = j["clearTime"].get<int>();
  } catch (const ContentError& e) {
    Log::Warning(std::string("the kept ghost run is not shown: ") + e.what());
    // Drops samples read before the failure, since callers take an empty path to mean no kept run.
    kept = {};
  }
  return kept;
}

void StageGhosts::Begin(World& world, PlayerCondition& pc) {
  run_.Reset(&pc);
  const TateMain* tate = world.FindObjectOfType<TateMain>();
  character_.Reset(tate ? &tate->gameObject() : nullptr);
  path_.clear();
  done_ = false;
  const MainStatusManager* m = MainStatusManager::Instance;
  const DeviceSettings* settings = SettingsOf(world);
  // Leaving here skips only the ghost; the fields reset above still let AfterStep record the run.
  if (!m || !settings || !settings->On(DeviceSettings::GHOSTS)) return;
  Kept kept = Load(m->chapter, m->stage);
  if (kept.path.empty()) return;
  try {
    GameObject* ghost = world.Instantiate(*world.content().GetTemplate("stage/ghost"), {kept.path[0].x, kept.path[0].y, 0});
    if (GhostRun* g = ghost ? ghost->GetComponent<GhostRun>() : nullptr) g->SetPath(std::move(kept.path));
  } catch (const ContentError& e) {
    Log::Error(std::string("the ghost cannot be placed: ") + e.what());
  }
}

void StageGhosts::AfterStep(World& world) {
  PlayerCondition* pc = run_.get();
  if (!pc) {
    pc = world.FindObjectOfType<PlayerCondition>();
    if (!pc) return;
    Begin(world, *pc);
  }
  if (done_) return;
  const auto* clock = world.FindObjectOfType(clock_);
  const GameObject* character = character_.get();
  if (!clock || !character) return;
  // Grows as timer falls: a stageTime of 100 and a timer of 97.5 give 2.5.
  const float t = clock->stageTime() - clock->timer;
  const Vec3 p = character->transform().position();
  // A time at or below the last stored one adds no sample. At the cap sampling stops, but the end
  // of the run is still handled below.
  if ((path_.empty() || t > path_.back().t) && path_.size() < MAX_GHOST_SAMPLES)
    path_.push_back({Rounded(t), Rounded(p.x), Rounded(p.y)});
  // Tested before the goal, so a frame with both flags set stores nothing.
  if (pc->isDeath) done_ = true;
  if (!pc->isGoal || done_) return;
  done_ = true;
  const MainStatusManager* m = MainStatusManager::Instance;
  if (!m) return;
  const int clearTime = clock->GetClearTime();
  const Kept kept = Load(m->chapter, m->stage);
  // A tie keeps the stored run. The path test comes first because an empty Kept has clearTime 0,
  // which would beat every positive time.
  if (!kept.path.empty() && kept.clearTime <= clearTime) return;
  nlohmann::json path = nlohmann::json::array();
  for (const GhostRun::Sample& s : path_) path.push_back({s.t, s.x, s.y});
  Prefs().SetString(GhostKey(m->chapter, m->stage),
                    PackText(nlohmann::json{{"clearTime", clearTime}, {"path", std::move(path)}}.dump()));
  Prefs().Save();
}

}  // namespace bh
