#pragma once
// Watching a replay from inside the game (a saved run in the menu, a ranking row): the
// desktop game installs a viewer that plays the file in its window; other runs have none.
#include <filesystem>
#include <string>
#include <string_view>

namespace bh {

/// The data directory's folder of the runs the player saved (`*.replay.json`).
inline constexpr std::string_view SAVED_RUNS_FOLDER = "replays";

class IReplayViewer {
 public:
  virtual ~IReplayViewer() = default;
  /// Plays the replay file once the current frame is done; false when it cannot be asked.
  virtual bool Watch(const std::filesystem::path& replayFile) = 0;
  /// Plays a packed replay (a ranking entry's, beside it under "RankingReplay"); false when
  /// it cannot be asked or does not unpack.
  virtual bool WatchPacked(const std::string& packed) {
    (void)packed;
    return false;
  }
};

}  // namespace bh
