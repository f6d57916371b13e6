/*
 * Checks ranking entries by playing their replays again and comparing what the run reaches with
 * what the entry claims. VerifyRankingEntry validates the entry, unpacks each replay it needs and
 * hands it to Run, which refuses a replay that does not fit this program, content or budget before
 * it starts a headless run. Run reports through a verdict: with `refused` set, its other fields
 * are not to be relied on. Both answer in text, and an empty answer from VerifyRankingEntry means
 * that the entry holds.
 */
#include "app/ReplayVerifier.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>

#include "app/HeadlessRunner.h"
#include "app/Replay.h"
#include "app/ReplayPack.h"
#include "platform/core/ContentError.h"
#include "platform/core/ContentStore.h"
#include "platform/core/World.h"
#include "platform/services/DeviceCulture.h"
#include "player/MainStatusManager.h"
#include "player/PlayerCondition.h"
#include "stage/NumberStatusManager.h"

namespace bh {

namespace fs = std::filesystem;

namespace {
// Chapters above this are the bonus stages, ranked together under "Bounus".
constexpr int BONUS_CHAPTER_LIMIT = 100;

// A replay names a scene of the content, never a file elsewhere on this machine.
bool SceneOfContent(const std::string& scene, const fs::path& root) {
  if (scene.empty()) return false;
  // A scene is either a bare name or a path. A name needs no file lookup here, only the absence of
  // ".." and backslashes that could make it lead elsewhere.
  const bool looksLikePath = scene.find('/') != std::string::npos || scene.ends_with(".json");
  if (!looksLikePath) return scene.find("..") == std::string::npos && scene.find('\\') == std::string::npos;
  std::error_code ec;
  // Both sides are resolved first, so that ".." and symbolic links are followed before the
  // comparison.
  const fs::path inside = fs::weakly_canonical(fs::path(scene), ec);
  if (ec) return false;
  const fs::path base = fs::weakly_canonical(root, ec);
  if (ec) return false;
  // With the root /data/content, /data/content/a/b.json becomes a/b.json and passes, while
  // /data/other/b.json becomes ../other/b.json and is refused.
  const auto rel = inside.lexically_relative(base);
  return !rel.empty() && *rel.begin() != ".." && rel.is_relative();
}

std::string StageText(int chapter, int stage) {
  // The limit itself still counts as a normal chapter: 100 and 3 give "100-3", 101 and 3 give
  // "bonus stage 3".
  return (chapter > BONUS_CHAPTER_LIMIT ? std::string("bonus stage ") : std::to_string(chapter) + "-") +
         std::to_string(stage);
}
}  // namespace

// The content is hashed once, here, and every later Run compares with that value. Changed content
// needs a new verifier.
ReplayVerifier::ReplayVerifier(VerifyBudget budget)
    : budget_(budget), contentVersion_(ContentVersion(ContentStore::DefaultRoot())) {}

RunVerdict ReplayVerifier::Run(const ReplayFile& replay) const {
  RunVerdict v;
  // The refusals go before the run because they cost little, while a run may take the whole time
  // budget. The version must match exactly, as another program may play the same input
  // differently.
  if (replay.programVersion != BH_VERSION) {
    v.refused = "recorded by program version " + replay.programVersion + ", this is " + BH_VERSION;
    return v;
  }
  if (replay.contentVersion != contentVersion_) {
    v.refused = "recorded with content " + replay.contentVersion + ", this content is " + contentVersion_;
    return v;
  }
  if (!SceneOfContent(ReplaySceneFile(replay.scene), ContentStore::DefaultRoot())) {
    v.refused = "the scene \"" + EscapeControl(replay.scene) + "\" is not one of the content";
    return v;
  }
  if (replay.frames > budget_.maxFrames) {
    v.refused = "the replay runs " + std::to_string(replay.frames) + " frames, more than the " +
                std::to_string(budget_.maxFrames) + " a check takes";
    return v;
  }
  // The process id and this counter give each run its own folder, so no run finds data stored by
  // another.
  static std::atomic<unsigned> runs{0};
  const fs::path data = fs::temp_directory_path() /
                        ("brindlehop-verify-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
  RunOptions o = ReplayRunOptions(replay);
  o.dataDir = data;  // nothing stored, as when the run was recorded
  // Set before the run, to the same region that the replay command uses.
  OverrideDeviceRegion(std::string(REPLAY_DEVICE_REGION));
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  bool overTime = false;
  // Assigns and returns in one step; the flag later tells a run that was cut off from one that
  // ended by itself. It is asked only between frames, so a single slow frame can overrun the
  // budget.
  o.stop = [&] { return overTime = elapsed() > budget_.maxSeconds; };
  o.atEnd = [&](World& w) {
    // Read inside the hook, while the world's objects exist. When one of them is missing, its
    // fields keep the verdict's defaults.
    if (const PlayerCondition* pc = w.FindObjectOfType<PlayerCondition>()) v.cleared = pc->isGoal;
    if (const auto* clock = w.FindObjectOfType<NumberStatusManager>()) {
      v.clearTime = clock->GetClearTime();
      v.score = clock->totalScore();
    }
    if (const MainStatusManager* m = MainStatusManager::Instance) {
      v.chapter = m->chapter;
      v.stage = m->stage;
    }
  };
  const int code = RunHeadless(o);
  std::error_code ec;
  fs::remove_all(data, ec);
  v.frames = replay.frames;
  v.seconds = elapsed();
  // Time comes first: a run that was cut off may still return 0, and its figures belong to an
  // unfinished run.
  if (overTime) v.refused = "the re-run took longer than " + std::to_string(budget_.maxSeconds) + " seconds";
  else if (code != 0) v.refused = "the replay's scene or input does not load";
  return v;
}

std::string ReplayVerifier::VerifyRankingEntry(const std::string& chapter, const std::string& stage,
                                               const nlohmann::json& entry, const nlohmann::json& replays,
                                               const nlohmann::json* player, Figures figures) const {
  if (!entry.is_object() || !entry.contains("clearTime") || !entry["clearTime"].is_number_integer() ||
      (entry.contains("score") && !entry["score"].is_number_integer()))
    return "the entry needs a whole clearTime and score";
  // True only for a non-empty text under the key. `check` below relies on this having passed,
  // since it reads the key without looking again.
  auto packed = [&](const char* key) {
    return replays.is_object() && replays.contains(key) && replays[key].is_string() && !replays[key].get<std::string>().empty();
  };
  // "score" left out: the time's run gave the score too. "" : the score's run left none.
  const bool oneRun = replays.is_object() && !replays.contains("score");
  if ((figures.time || (figures.score && oneRun)) && !packed("time")) return "the entry comes without its replay";
  if (figures.score && !oneRun && !packed("score")) return "the entry's score comes without its replay";
  const bool bonus = chapter == "Bounus";
  int wantChapter = 0, wantStage = 0;
  try {
    std::size_t used = 0;
    wantStage = std::stoi(stage, &used);
    // stoi stops at the first character that does not fit: "3a" gives 3 with one character used of
    // two, and is refused. Text without a number, or out of range, throws and is caught below.
    if (used != stage.size()) return "no stage " + stage;
    if (!bonus) {
      wantChapter = std::stoi(chapter, &used);
      if (used != chapter.size()) return "no chapter " + chapter;
    }
  } catch (const std::exception&) {
    return "no stage " + chapter + "-" + stage;
  }
  // One run for each figure: the time's run, and the score's when another run gave it.
  const long long clearTime = entry["clearTime"].get<long long>();
  const std::optional<long long> score =
      entry.contains("score") ? std::optional<long long>(entry["score"].get<long long>()) : std::nullopt;
  // Plays one replay and returns the first mismatch, or an empty text. `time` and `scoreToo`
  // select which figures this run has to match.
  auto check = [&](const char* which, bool time, bool scoreToo) -> std::string {
    ReplayFile replay;
    try {
      replay = UnpackReplay(replays[which].get<std::string>(), std::string(which) + " replay");
    } catch (const ContentError& e) {
      return e.what();
    }
    const std::string name = std::string("the ") + which + " replay";
    // These tests need only the recorded start state, so they come before the costly run.
    if (replay.start) {
      // What the game itself never files, and what the player's record says otherwise.
      if (replay.start->debugStage) return name + " starts with the developer's stage clock, which files no entry";
      if (replay.start->easyMode && replay.start->chapter <= BONUS_CHAPTER_LIMIT)
        return name + " starts in easy mode, which files no entry for a chapter stage";
      // Reached in easy mode only for chapters above the limit. Without a player record there is
      // nothing to compare, and the test is left out.
      if (replay.start->easyMode && player && player->is_object() && player->value("isEasyMode", false) != true)
        return name + " starts in easy mode, the player's record is not in easy mode";
    }
    const RunVerdict v = Run(replay);
    if (!v.ran()) return name + ": " + v.refused;
    if (!v.cleared) return name + " does not reach the goal";
    // Bonus stages share one ranking chapter, so any chapter above the limit fits and only the
    // stage number has to match. For the others both must.
    const bool sameStage = v.stage == wantStage && (bonus ? v.chapter > BONUS_CHAPTER_LIMIT : v.chapter == wantChapter);
    if (!sameStage)
      return name + " plays " + StageText(v.chapter, v.stage) + ", the entry is of " +
             (bonus ? "bonus stage " + stage : chapter + "-" + stage);
    if (time && v.clearTime != clearTime)
      return name + " clears in " + std::to_string(v.clearTime) + " s, the entry says " + std::to_string(clearTime);
    // An entry without a score has nothing to compare here, even when the score was asked for.
    if (scoreToo && score && v.score != *score)
      return name + " scores " + std::to_string(v.score) + ", the entry says " + std::to_string(*score);
    return {};
  };
  // Both figures with only a "time" replay take one run that matches both. With a "score" replay
  // as well, the time's run is checked first and the score's run only if that holds.
  if (figures.time || (figures.score && oneRun))
    if (std::string r = check("time", figures.time, figures.score && oneRun); !r.empty()) return r;
  if (figures.score && !oneRun) return check("score", false, true);
  return {};
}

}  // namespace bh
