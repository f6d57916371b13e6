#include "app/StageRunRecorder.h"

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/HeadlessRunner.h"
#include "app/Replay.h"
#include "app/ReplayPack.h"
#include "app/StageStart.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/services/DeviceCulture.h"
#include "platform/services/FileSystem.h"
#include "platform/services/ReplayViewer.h"
#include "player/PlayerCondition.h"

namespace bh {

namespace fs = std::filesystem;

namespace {
/// A scene of a downloaded package (mounted, so no file of its own) by its source in the
/// content, relative to the content root: "packages/stage/stage3/scenes/3-1.json".
std::string PackageSceneSource(const fs::path& root, const std::string& name) {
  std::error_code ec;
  const std::string file = name + ".json";
  for (auto it = fs::recursive_directory_iterator(root / "packages", ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->path().filename() == file && it->path().parent_path().filename() == "scenes" && it->is_regular_file(ec))
      return it->path().lexically_relative(root).generic_string();
  return {};
}

/// How a replay names the scene: as the program was started with it, else by the name the
/// content resolves to that file, else (a downloaded package's) by its source in the
/// content, else by its path.
std::string ReplaySceneName(World& world, const Scene& scene) {
  std::error_code ec;
  if (!scene.name().empty() && !fs::is_regular_file(scene.path(), ec))
    if (std::string source = PackageSceneSource(world.content().root(), scene.name()); !source.empty()) return source;
  try {
    if (!scene.name().empty() && (scene.path().empty() || world.content().ResolveScene(scene.name()) == fs::path(scene.path())))
      return scene.name();
  } catch (const ContentError&) {
  }
  return scene.path().empty() ? scene.name() : scene.path();
}
}  // namespace

std::shared_ptr<StageRunRecorder> StageRunRecorder::Install(World& world, std::uint64_t seed, std::string firstScene,
                                                            std::shared_ptr<const IRunRecording> whole) {
  auto r = std::make_shared<StageRunRecorder>(seed, std::move(firstScene));
  r->whole_ = std::move(whole);
  world.services().Set<IRunRecording>(r);
  return r;
}

void StageRunRecorder::BeforeStep(World& world, const std::vector<Touch>& touches, float vertical,
                                  const std::string& text, bool fixedStep, float dt) {
  const Scene* active = world.activeScene();
  if (active != scene_) {
    scene_ = active;
    const bool first = !firstSeen_;
    firstSeen_ = true;
    if (active && world.FindObjectOfType<PlayerCondition>()) {
      state_ = State::Playing;
      recorder_ = InputRecorder{};
      replay_ = ReplayFile{};
      replay_.programVersion = BH_VERSION;
      atFirstScene_ = first && !firstScene_.empty();
      replay_.scene = atFirstScene_ ? firstScene_ : ReplaySceneName(world, *active);
      // A stage reached through the menus starts from what was chosen and played before it.
      if (!atFirstScene_) replay_.start = CaptureStageStart(world);
      // A start past the bounds a replay is read with would give a file nobody can load.
      try {
        if (replay_.start) (void)StageStartState::FromJson(replay_.start->ToJson(), "the stage run's start");
      } catch (const ContentError& e) {
        Log::Warning(std::string("this stage run is not kept: ") + e.what());
        state_ = State::Unrecordable;
        return;
      }
      replay_.seed = seed_;
      replay_.dt = dt;
      replay_.screenWidth = world.screenWidth();
      replay_.screenHeight = world.screenHeight();
      contentRoot_ = world.options().contentRoot;
      result_ = nullptr;
      frame_ = 0;
      recorded_ = 0;
      endAt_ = -1;
      lastVertical_ = vertical;
    } else if (state_ != State::Finished) {
      state_ = State::None;
    }
  }
  if (state_ != State::Playing && state_ != State::Ending) return;
  if (!fixedStep || dt != replay_.dt || world.screenWidth() != replay_.screenWidth ||
      world.screenHeight() != replay_.screenHeight) {
    state_ = State::Unrecordable;
    return;
  }
  std::map<std::string, float> axes;
  if (frame_ == 0 || vertical != lastVertical_) axes["Vertical"] = vertical;
  lastVertical_ = vertical;
  recorder_.Add(frame_, touches, axes, text);
  recorded_ = frame_ + 1;  // a replay asked for within this step holds this step too
}

void StageRunRecorder::AfterStep(World& world) {
  if (state_ != State::Playing && state_ != State::Ending) return;
  ++frame_;
  if (state_ == State::Playing) {
    const PlayerCondition* pc = world.FindObjectOfType<PlayerCondition>();
    if (pc && (pc->isGoal || pc->isDeath)) {
      state_ = State::Ending;
      endAt_ = frame_ + FRAMES_AFTER_END;
    }
  }
  if (state_ == State::Ending && frame_ >= endAt_) {
    contentRoot_ = world.options().contentRoot;
    result_ = RunResultOf(world);
    state_ = State::Finished;
  }
}

ReplayFile StageRunRecorder::replay() const {
  if (contentVersion_.empty() && !contentRoot_.empty()) contentVersion_ = ContentVersion(contentRoot_);
  ReplayFile r = replay_;
  r.frames = recorded_;
  r.input = recorder_.ToJson();
  r.contentVersion = contentVersion_;
  return r;
}

std::optional<std::string> StageRunRecorder::PackedReplay() const {
  const bool kept = state_ == State::Playing || state_ == State::Ending || state_ == State::Finished;
  if (state_ == State::Unrecordable) return std::nullopt;
  if ((!kept || atFirstScene_) && whole_) return whole_->PackedReplay();
  if (!kept) return std::nullopt;
  try {
    return PackReplay(replay());
  } catch (const ContentError& e) {
    Log::Warning(std::string("the stage run's replay is not kept: ") + e.what());
    return std::nullopt;
  }
}

fs::path SaveFinishedRun(const fs::path& dataDir, const ReplayFile& replay, const nlohmann::json& result,
                         std::string& error) {
  // The replay must play the run again by itself: from nothing stored, like `replay` does.
  RunOptions o = ReplayRunOptions(replay);
  const fs::path temp = fs::temp_directory_path() / ("brindlehop-save-" + std::to_string(::getpid()));
  o.dataDir = temp;
  nlohmann::json again;
  o.atEnd = [&](World& w) { again = RunResultOf(w); };
  OverrideDeviceRegion(std::string(REPLAY_DEVICE_REGION));
  const int code = RunHeadless(o);
  OverrideDeviceRegion(std::nullopt);
  std::error_code ec;
  fs::remove_all(temp, ec);
  if (code != 0) {
    error = "its scene cannot be run again";
    return {};
  }
  if (again != result) {
    Log::Info("saving a run: it ended " + result.dump() + ", played again by itself " + again.dump());
    error = "played again by itself it ends differently (it depends on what was played before it)";
    return {};
  }
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32], iso[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::strftime(iso, sizeof iso, "%Y-%m-%dT%H:%M:%S", &local);
  // The file name is ours: the time and the scene's own name, letters, digits and - only.
  std::string scene = fs::path(replay.scene).stem().string();
  for (char& c : scene)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
  const fs::path dir = dataDir / SAVED_RUNS_FOLDER;
  fs::create_directories(dir, ec);
  fs::path file = dir / (std::string(stamp) + "-" + scene + ".replay.json");
  for (int n = 2; fs::exists(file, ec); ++n) file = dir / (std::string(stamp) + "-" + scene + "-" + std::to_string(n) + ".replay.json");
  // The recording's own layout (a frame a line), with what the run came to and when.
  std::string text = RecordingText(replay);
  text.insert(2, " \"result\": " + result.dump() + ",\n \"savedAt\": \"" + iso + "\",\n");
  if (!WriteFileAtomic(file, text)) {
    error = "cannot write " + file.string();
    return {};
  }
  return file;
}

}  // namespace bh
