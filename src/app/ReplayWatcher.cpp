/*
 * Plays a recorded run at its own speed by running it headless and holding it back between frames.
 * WatchReplay hooks three callbacks into RunHeadless: afterFrame shows the frame and blocks until
 * PlaybackClock says another is due, stop ends the run once the viewer has left, and atEnd takes
 * the hash and result. WindowWatchView supplies the drawing, input, time and sleep for a desktop
 * window. GameReplayViewer holds one request until PlayPending plays it.
 */
#include "app/ReplayWatcher.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/Commands.h"
#include "app/HeadlessRunner.h"
#include "app/Replay.h"
#include "app/ReplayPack.h"
#include "platform/core/ContentError.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/WorldStatics.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/services/DeviceCulture.h"

namespace bh {

namespace fs = std::filesystem;

// Dropping the fraction owed and the unused steps keeps either from releasing a frame after the
// switch.
void PlaybackClock::TogglePause() noexcept {
  paused_ = !paused_;
  owed_ = 0.0;
  steps_ = 0;
}

// Steps add up until the next Advance, so two calls before it give two frames. A step during play
// also pauses.
void PlaybackClock::StepFrame() noexcept {
  paused_ = true;
  owed_ = 0.0;
  ++steps_;
}

int PlaybackClock::Advance(double realSeconds) noexcept {
  if (paused_) {
    const int n = steps_;
    steps_ = 0;
    return n;
  }
  // A clock that went backwards counts as no time passed. The fraction of a frame carries over: at
  // dt 1/60, 0.04 s makes 2 frames due and leaves about 0.0067 s owed.
  owed_ += std::max(0.0, realSeconds);
  const int due = static_cast<int>(owed_ / dt_);
  owed_ -= due * dt_;
  // After a stall the replay goes on from where it was rather than racing to catch up.
  if (due > MAX_CATCH_UP) {
    // With dt 1/60, a 0.5 s stall makes about 30 frames due; 4 are returned and the rest is
    // forgotten, along with the fraction.
    owed_ = 0.0;
    return MAX_CATCH_UP;
  }
  return due;
}

WatchResult WatchReplay(const ReplayFile& replay, const WatchView& view) {
  RunOptions o = ReplayRunOptions(replay);
  // As the replay command runs it: nothing stored, a region that is not Japan; and nothing
  // the watched run files reaches the player's own data.
  static int watches = 0;
  // The process id and the counter keep directories apart between processes and between watches in
  // one process: the second watch of process 4321 uses brindlehop-watch-4321-2.
  const fs::path temp =
      fs::temp_directory_path() / ("brindlehop-watch-" + std::to_string(::getpid()) + "-" + std::to_string(++watches));
  o.dataDir = temp;
  OverrideDeviceRegion(std::string(REPLAY_DEVICE_REGION));

  // The game that asked (if any) keeps its singletons: the watched run makes its own, as
  // the replay command's fresh process would, and files nothing through the game's.
  const WorldStaticsSetAside aside;
  PlaybackClock clock(replay.dt);
  WatchResult r;
  bool left = false;
  int due = 0;
  // Read before the run starts, so loading time counts in the first Advance, where the catch-up
  // limit cuts it to at most 4 frames.
  double last = view.now();
  // Waits for the next frame to be due; false when the viewer leaves.
  auto next = [&](World& w, long long shown, bool ended) {
    bool wasPaused = clock.paused();
    for (;;) {
      const WatchCommands c = view.poll();
      if (c.leave) return false;
      if (c.togglePause) clock.TogglePause();
      if (c.step) clock.StepFrame();
      const double now = view.now();
      due += clock.Advance(now - last);
      last = now;
      // After the last frame nothing may become due, so the loop can end only by the viewer
      // leaving.
      if (ended) due = 0;
      if (due > 0) {
        --due;
        return true;
      }
      // While paused no new frame comes to redraw the view, so a change of pause state is shown
      // here on the frame already up.
      if (clock.paused() != wasPaused) view.show(w, shown, replay.frames, clock);
      wasPaused = clock.paused();
      view.wait(clock.paused() || ended ? 0.03 : 0.002);
    }
  };
  o.afterFrame = [&](World& w, long long f) {
    r.framesPlayed = f + 1;
    view.show(w, r.framesPlayed, replay.frames, clock);
    // The last frame does not wait here: no frame follows it, and atEnd does the holding. Leaving
    // sets the flag that the stop callback reports.
    if (r.framesPlayed < replay.frames && !next(w, r.framesPlayed, false)) left = true;
  };
  o.stop = [&] { return left; };
  o.atEnd = [&](World& w) {
    // Leaving after frame 100 of 300 gives 100 played and completed false, with the hash and
    // result of that moment.
    r.completed = r.framesPlayed == replay.frames;
    r.hash = StateHash(w);
    r.result = RunResultOf(w);
    // The last frame stays up until the viewer leaves.
    if (!left) {
      view.show(w, r.framesPlayed, replay.frames, clock);
      (void)next(w, r.framesPlayed, true);
    }
  };
  r.code = RunHeadless(o);
  OverrideDeviceRegion(std::nullopt);
  std::error_code ec;
  // The error code overload keeps a failed clean-up from throwing away the result.
  fs::remove_all(temp, ec);
  return r;
}

// Nothing is read yet, so a bad file shows up in PlayPending. The newest request replaces an
// earlier one of either kind.
bool GameReplayViewer::Watch(const fs::path& replayFile) {
  file_ = replayFile;
  packed_.reset();
  return true;
}

bool GameReplayViewer::WatchPacked(const std::string& packed) {
  try {
    // Unpacking comes before file_ is cleared: when it throws, a request already waiting stays as
    // it was.
    packed_ = UnpackReplay(packed, "ranking replay");
    file_.reset();
    return true;
  } catch (const ContentError& e) {
    Log::Warning(std::string("this ranking replay cannot be watched: ") + e.what());
    return false;
  }
}

std::optional<WatchResult> GameReplayViewer::PlayPending(const std::function<WatchResult(const ReplayFile&)>& play,
                                                         std::string& problem) {
  if (!pending()) return std::nullopt;
  // Both requests are taken out before anything can fail, so a replay that does not load is not
  // tried again on the next call.
  std::optional<ReplayFile> replay = std::exchange(packed_, std::nullopt);
  const std::optional<fs::path> file = std::exchange(file_, std::nullopt);
  try {
    if (file) replay = ReplayFile::FromJson(ReadJsonFile(file->string()), file->string());
  } catch (const ContentError& bad) {
    problem = std::string("This replay cannot be played: ") + bad.what();
    return std::nullopt;
  }
  WatchResult r = play(*replay);
  // The result is still returned here, unlike for a file that does not parse, so a caller has to
  // look at `problem` as well as at the optional.
  if (r.code != 0) problem = "This replay cannot be played: its scene or input does not load";
  return r;
}

namespace {
/// The watcher's keys and pad buttons.
WatchCommands PollWindow(SdlWindow& window) {
  WatchCommands c;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // Leave the replay, and let the game see the quit too.
        c.leave = true;
        // The return must follow the push directly: polling on would fetch the same quit event
        // again without end.
        SDL_PushEvent(&e);
        return c;
      case SDL_KEYDOWN:
        // Key repeat counts for the step keys alone, so holding Right runs on frame by frame,
        // while holding Space does not flip the pause back and forth.
        if (e.key.repeat && e.key.keysym.sym != SDLK_RIGHT && e.key.keysym.sym != SDLK_PERIOD) break;
        switch (e.key.keysym.sym) {
          case SDLK_ESCAPE: case SDLK_BACKSPACE: c.leave = true; break;
          case SDLK_SPACE: case SDLK_p: c.togglePause = true; break;
          case SDLK_RIGHT: case SDLK_PERIOD: c.step = true; break;
          default: break;
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        switch (e.cbutton.button) {
          case SDL_CONTROLLER_BUTTON_B: c.leave = true; break;
          case SDL_CONTROLLER_BUTTON_A: case SDL_CONTROLLER_BUTTON_START: c.togglePause = true; break;
          case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: c.step = true; break;
          default: break;
        }
        break;
      default: break;
    }
  }
  (void)window;
  return c;
}
}  // namespace

WindowWatchView::WindowWatchView(SdlWindow& window, SdlRenderBackend& backend, const ReplayFile& replay)
    : window_(window), backend_(backend) {
  window.SetPictureSize(replay.screenWidth, replay.screenHeight);
  // Text scales with the picture: a height of 1920 gives size 40 and a strip 128 pixels tall, and
  // heights below 576 stay at the minimum of 12.
  const int width = replay.screenWidth, size = std::max(12, replay.screenHeight / 48);
  // The callback reads label_ through `this`, which is why the destructor has to remove it and the
  // class cannot be copied.
  backend.SetOverlay([this, width, size](SdlRenderBackend& b) {
    // The replay's own pixels: the window scales the picture.
    const SDL_FRect box{0, 0, static_cast<float>(width), static_cast<float>(size) * 3.2f};
    b.Fill(box, {0, 0, 0, 170});
    b.text().DrawString(label_, static_cast<float>(size) * 0.6f, static_cast<float>(size) * 0.3f, size, {1, 0.85f, 0.3f, 1});
    b.text().DrawString("Space: pause/play   Right: next frame   Esc: back", static_cast<float>(size) * 0.6f,
                        static_cast<float>(size) * 1.7f, size * 4 / 5, {0.85f, 0.85f, 0.9f, 1});
  });
  view.show = [this, scene = replay.scene](World& w, long long frame, long long frames, const PlaybackClock& clock) {
    char line[160];
    std::snprintf(line, sizeof line, "Replay %s  frame %lld / %lld%s", scene.c_str(), frame, frames,
                  frame >= frames ? "  (end)" : clock.paused() ? "  (paused)" : "");
    label_ = line;
    backend_.SetWorld(&w);
    if (auto* rs = w.GetSubsystem<RenderSystem>()) backend_.Present(rs->CurrentDrawList(w));
  };
  view.poll = [&window] { return PollWindow(window); };
  view.now = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
  // With a null event pointer SDL leaves the event queued, so a key press ends the wait early and
  // is still there for the next poll. The wait is at least 1 ms.
  view.wait = [](double s) { SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(s * 1000.0))); };
}

// The backend outlives this view, so it must let go of the world that show gave it and of the
// overlay that uses this object.
WindowWatchView::~WindowWatchView() {
  backend_.SetWorld(nullptr);
  backend_.SetOverlay(nullptr);
  window_.SetPictureSize(0, 0);
}

WatchResult WatchReplayInWindow(SdlWindow& window, SdlRenderBackend& backend, const ReplayFile& replay) {
  const WindowWatchView shown(window, backend, replay);
  return WatchReplay(replay, shown.view);
}

// Exits with 2 when the replay cannot be read or loaded and 1 when no window opens. The JSON line
// is printed on success, including when the viewer left early.
void RegisterWatchCommand() {
  RegisterCommand("watch", "brindlehop watch FILE   play a replay in a window (Space pause, Right step, Esc quit)",
                  [](const CommandLine& cl) {
    if (auto bad = cl.Unknown({}); !bad.empty()) throw UsageError{"unknown option " + bad.front()};
    const std::optional<ReplayFile> read = ReplayArgument(cl, "watch");
    if (!read) return 2;
    const ReplayFile& replay = *read;
    std::unique_ptr<SdlWindow> window;
    try {
      window = std::make_unique<SdlWindow>(WindowOptions{});
    } catch (const std::exception& e) {
      std::fprintf(stderr, "brindlehop: %s\n", e.what());
      return 1;
    }
    SdlRenderBackend backend(*window, nullptr);
    const WatchResult r = WatchReplayInWindow(*window, backend, replay);
    if (r.code != 0) return r.code;
    nlohmann::json out = {{"hash", r.hash}, {"frames", r.framesPlayed}, {"completed", r.completed}};
    // Keys of the run's result replace those of the same name set just above.
    out.update(r.result);
    std::printf("%s\n", out.dump().c_str());
    return 0;
  });
}

}  // namespace bh
