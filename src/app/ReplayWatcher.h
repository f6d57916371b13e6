#pragma once
// Watching a replay: the recorded run re-played exactly as `brindlehop replay` runs it (same
// world, same frames, its own throw-away data directory), at the replay's own speed,
// pausable, a frame at a time. WatchReplay runs it against any view; WatchReplayInWindow is
// the desktop window's view (the saved-runs list and ranking rows open replays with it).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ReplayFile.h"
#include "platform/services/ReplayViewer.h"

namespace bh {

class SdlRenderBackend;
class SdlWindow;
class World;

/// Turns real time into replay frames: while playing, one frame per `dt` of real time (at
/// most a few at once after a stall); paused, only the frames asked for one by one.
class PlaybackClock {
 public:
  static constexpr int MAX_CATCH_UP = 4;
  explicit PlaybackClock(double dt) noexcept : dt_(dt > 0 ? dt : 1.0 / 60.0) {}

  void TogglePause() noexcept;
  /// One frame on, and paused.
  void StepFrame() noexcept;
  /// Real seconds passed; the frames now due.
  [[nodiscard]] int Advance(double realSeconds) noexcept;
  [[nodiscard]] bool paused() const noexcept { return paused_; }

 private:
  double dt_;
  double owed_ = 0.0;  // real seconds not yet played
  int steps_ = 0;      // frames asked for while paused
  bool paused_ = false;
};

/// What the viewer asks for between frames.
struct WatchCommands {
  bool togglePause = false;
  bool step = false;
  bool leave = false;
};

/// The watcher's view: shows a frame and gives the player's commands and the time.
struct WatchView {
  std::function<void(World&, long long frame, long long frames, const PlaybackClock&)> show;
  std::function<WatchCommands()> poll;
  std::function<double()> now;    ///< steady seconds
  std::function<void(double)> wait;  ///< sleeps about that long, or until the player acts
};

struct WatchResult {
  int code = 0;  ///< 0, or 2 when the replay's scene or input cannot be loaded
  long long framesPlayed = 0;
  bool completed = false;  ///< played to its last frame (not left early)
  std::string hash;        ///< state hash where it stopped (the replay's own hash when completed)
  nlohmann::json result;   ///< the run's result there
};

/// Plays `replay` from its first frame until its last (then holds it until the viewer leaves)
/// or until the viewer leaves.
WatchResult WatchReplay(const ReplayFile& replay, const WatchView& view);

/// The game's replay viewer (the world's IReplayViewer in the desktop game): a watch asked
/// for during a frame (a saved run, a ranking row) waits until the frame is done; the game
/// then plays it with `PlayPending` and goes on as it was.
class GameReplayViewer : public IReplayViewer {
 public:
  bool Watch(const std::filesystem::path& replayFile) override;
  /// Unpacked at once (bounded, docs/replays.md): false, logged, when it does not unpack.
  bool WatchPacked(const std::string& packed) override;
  [[nodiscard]] bool pending() const noexcept { return file_.has_value() || packed_.has_value(); }
  /// Plays the replay asked for, if any, through `play` (WatchReplay against a view);
  /// nullopt when none was asked for. `problem` gets what to tell the player when it cannot
  /// be played.
  std::optional<WatchResult> PlayPending(const std::function<WatchResult(const ReplayFile&)>& play,
                                         std::string& problem);

 private:
  std::optional<std::filesystem::path> file_;
  std::optional<ReplayFile> packed_;
};

/// The desktop window's view of a replay: each frame scaled into the window under a label
/// (the frame, paused, the end) and the keys' help, the keys and pad buttons as commands,
/// real time. The window shows the replay's picture size while it lives.
class WindowWatchView {
 public:
  WindowWatchView(SdlWindow& window, SdlRenderBackend& backend, const ReplayFile& replay);
  ~WindowWatchView();
  WindowWatchView(const WindowWatchView&) = delete;
  WindowWatchView& operator=(const WindowWatchView&) = delete;
  WatchView view;

 private:
  SdlWindow& window_;
  SdlRenderBackend& backend_;
  std::string label_;
};

/// Plays `replay` in the desktop window (Space pauses, Right or Period steps a frame while
/// paused, Escape leaves); returns when the player leaves. The window shows the game again
/// afterwards as the caller presents it.
WatchResult WatchReplayInWindow(SdlWindow& window, SdlRenderBackend& backend, const ReplayFile& replay);

/// brindlehop watch FILE: opens a window and plays the replay file in it.
void RegisterWatchCommand();

}  // namespace bh
