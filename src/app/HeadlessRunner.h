#pragma once
// brindlehop --headless (--scene NAME_OR_PATH | --app) [--frames N] [--dt S] [--seed N] [--screen WxH]
//            [--input FILE] [--record FILE] [--dump FILE|-] [--data-dir DIR] [--server URL] [--stats]
// --app runs the whole application from its title scene, as the desktop game starts.
// --record writes a replay file; --input takes a plain input script or a replay file;
// --stats prints frame cost, draw items, live objects and allocations on stderr at the end.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/StageStartState.h"

namespace bh {

class World;
struct Touch;

struct RunOptions {
  std::string scene;
  long long frames = 1;
  float dt = 1.0f / 60.0f;
  std::uint64_t seed = 1;
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::string inputFile;
  nlohmann::json inputJson;  ///< used instead of inputFile when set (replays)
  /// A stage run started from the menus: the state its scene starts in (replays).
  std::optional<StageStartState> start;
  std::string recordFile;
  std::string dumpFile = "-";  ///< "" writes no dump
  std::filesystem::path dataDir;
  std::string server;  ///< --server URL: the database and sign-in on brindlehop-server
  bool stats = false;
  bool logAll = false;  ///< --log: echo every log line to stderr, not only errors
  /// Gives each frame's touches instead of the script (a device mapped to touches).
  std::function<std::vector<Touch>(World&, long long frame)> touchSource;
  /// Called after each frame (screenshots, replays hook in here).
  std::function<void(World&, long long frame)> afterFrame;
  /// Asked after each frame: true ends the run there (a viewer left).
  std::function<bool()> stop;
  /// Called once after the last frame.
  std::function<void(World&)> atEnd;
};

/// Reads the runner's options; throws UsageError.
RunOptions ParseRunOptions(const CommandLine& cl);
/// Runs a scene headless and writes the dump. Returns the process exit code (0, or 2 for a
/// content or input problem, reported as one line on stderr).
int RunHeadless(const RunOptions& options);

struct ReplayFile;
/// The file a replay's scene names: a path relative to the content root (a downloaded
/// package's stage, by its source) made whole; anything else as it is.
[[nodiscard]] std::string ReplaySceneFile(const std::string& scene);
/// The options that run `replay` as it was recorded, without a dump (the data directory is
/// the caller's).
[[nodiscard]] RunOptions ReplayRunOptions(const ReplayFile& replay);
/// A replay as the text of a recording file (what --record writes).
[[nodiscard]] std::string RecordingText(const ReplayFile& replay);

}  // namespace bh
