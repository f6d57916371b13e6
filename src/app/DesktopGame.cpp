// The desktop loop. Interactive play steps the world with the measured frame time (capped);
// with --record it steps with the fixed --dt instead, so the recording replays exactly.
// Screenshots use the headless runner itself (same options, same frames, same state) and
// draw only the wanted frame through the SDL backend.
#include "app/DesktopGame.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <thread>
#include <utility>

#include "app/FramePacer.h"
#include "app/FrameStats.h"
#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "app/InputScript.h"
#include "app/Replay.h"
#include "app/ReplayWatcher.h"
#include "app/RunRecorder.h"
#include "app/StageGhosts.h"
#include "app/StageRunRecorder.h"
#include "platform/core/JsonFile.h"
#include "platform/services/ReplayViewer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/services/AppServices.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlInputMapper.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/services/DeviceSettings.h"
#include "platform/ui/HandedLayout.h"
#include "platform/services/FileSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Widgets.h"
#include "player/RocketButton.h"
#include "player/RocketController_Tate.h"

namespace bh {

namespace {
constexpr double MAX_FRAME_TIME = 0.1;  // seconds
constexpr int WINDOW_W = 540, WINDOW_H = 960;

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, and the bytes of non-ASCII names can
  // be negative as plain char, hence the cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void UpdateViewport(SdlWindow& window, SdlInputMapper& input, World* world) {
  int ow = 0, oh = 0, ww = 0, wh = 0;
  window.OutputSize(ow, oh);
  SDL_GetWindowSize(window.window(), &ww, &wh);
  const Rect v = window.viewport();
  // The scale is output pixels per window unit: a window 540 wide with 1080 output pixels gives 2.
  // A window reporting no width falls back to 1.
  input.SetViewport(v, ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f, ow, oh);
  // The world is null while no game runs, and an empty viewport is not passed on, so the world
  // keeps its last size.
  if (world && v.width > 0 && v.height > 0) world->SetScreenSize(static_cast<int>(v.width), static_cast<int>(v.height));
}

/// Lets the player pick a scene; "" when the window was closed.
std::string ChooseScene(SdlWindow& window, SdlRenderBackend& backend, const std::vector<std::string>& scenes) {
  // The chooser runs its own event loop with its own mapper, so nothing pressed here is left over
  // in the game's mapper.
  SdlInputMapper input;
  const int rowH = 64, top = 140;
  for (;;) {
    UpdateViewport(window, input, nullptr);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) return "";
      input.HandleEvent(e);
    }
    if (input.TakeEscape()) return "";
    const Rect v = window.viewport();
    int hover = -1;
    for (const Touch& t : input.TakeFrameTouches()) {
      const float y = v.height - t.position.y;
      const int row = static_cast<int>((y - top) / rowH);
      // The test against top is needed besides row >= 0, because the cast rounds toward zero: y =
      // 100 gives -0.6 and so row 0. y = 300 gives 2.5 and row 2.
      if (y >= top && row >= 0 && row < static_cast<int>(scenes.size())) {
        hover = row;
        // The scene is chosen on release, so a finger can still slide to another row.
        if (t.phase == TouchPhase::Ended) return scenes[static_cast<std::size_t>(row)];
      }
    }
    window.BeginFrame();
    SDL_Renderer* r = window.renderer();
    SDL_SetRenderDrawColor(r, 24, 28, 44, 255);
    SDL_Rect all{0, 0, static_cast<int>(v.width), static_cast<int>(v.height)};
    SDL_RenderFillRect(r, &all);
    backend.text().DrawString("Brindlehop", 32, 40, 48, {1, 0.85f, 0.3f, 1});
    backend.text().DrawString("Choose a stage / ステージを選ぶ", 32, 100, 24, {0.8f, 0.8f, 0.9f, 1});
    for (std::size_t i = 0; i < scenes.size(); ++i) {
      const int y = top + static_cast<int>(i) * rowH;
      SDL_SetRenderDrawColor(r, static_cast<int>(i) == hover ? 70 : 44, static_cast<int>(i) == hover ? 80 : 52, 90, 255);
      SDL_Rect row{24, y + 6, static_cast<int>(v.width) - 48, rowH - 12};
      SDL_RenderFillRect(r, &row);
      backend.text().DrawString(scenes[i], 44, static_cast<float>(y + 14), 30, {1, 1, 1, 1});
    }
    window.EndFrame();
    SDL_Delay(16);
  }
}

/// Where the screenshot key writes: "screenshots/" under the data directory, named by the
/// local time (a second taken in the same millisecond gets a number).
std::filesystem::path ScreenshotPath(const std::filesystem::path& dataDir) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&t, &local);
  char name[64];
  std::strftime(name, sizeof name, "brindlehop-%Y%m%d-%H%M%S", &local);
  const std::filesystem::path dir = dataDir / "screenshots";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "-%03lld", ms);
  std::filesystem::path p = dir / (std::string(name) + stamp + ".png");
  // Numbering begins at 2, as in "...-045-2.png". The error-code overload returns false on
  // failure, which ends the loop instead of throwing.
  for (int n = 2; std::filesystem::exists(p, ec); ++n) p = dir / (std::string(name) + stamp + "-" + std::to_string(n) + ".png");
  return p;
}

/// A dark box of text lines at the picture's top-left.
void DrawTextBox(SdlRenderBackend& backend, SdlWindow& window, const std::vector<std::string>& lines, float top) {
  if (lines.empty()) return;
  const Rect v = window.viewport();
  // At a height of 960 the text size is 16, the pad 6.4 and the line height 20.8, so two lines
  // make a box 48 high.
  const int size = std::max(12, static_cast<int>(v.height / 60.0f));
  const float pad = static_cast<float>(size) * 0.4f;
  const float lineH = static_cast<float>(size) * 1.3f;
  std::size_t longest = 0;
  // Counts bytes, not characters; with 0.55 of the text size assumed per byte, the box width is an
  // estimate rather than a measurement.
  for (const std::string& l : lines) longest = std::max(longest, l.size());
  const SDL_FRect box{pad, top, static_cast<float>(longest) * static_cast<float>(size) * 0.55f + 2 * pad,
                      lineH * static_cast<float>(lines.size()) + pad};
  backend.Fill(box, {0, 0, 0, 170});
  for (std::size_t i = 0; i < lines.size(); ++i)
    backend.text().DrawString(lines[i], 2 * pad, top + pad * 0.5f + lineH * static_cast<float>(i), size, {0.85f, 1, 0.6f, 1});
}

int Screenshot(DesktopOptions o) {
  // No display needed: SDL's offscreen driver and the software renderer (pixel-identical).
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Both variables must be set before the window is made, since SDL picks its drivers when the
  // video and the renderer start up.
  setenv("SDL_RENDER_DRIVER", "software", 1);
  // Without --at-frame the last frame is taken: 120 frames give 119. A run of 0 frames gives 0 and
  // is drawn from atEnd.
  const long long target = o.atFrame >= 0 ? o.atFrame : std::max(0LL, o.run.frames - 1);
  if (o.run.frames > 0 && target >= o.run.frames) {
    std::fprintf(stderr, "brindlehop: --at-frame %lld is past the last frame (%lld)\n", target, o.run.frames - 1);
    return 2;
  }
  WindowOptions wo;
  wo.width = o.run.screenWidth;
  wo.height = o.run.screenHeight;
  wo.offscreen = true;
  wo.vsync = false;
  std::unique_ptr<SdlWindow> window;
  try {
    window = std::make_unique<SdlWindow>(wo);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brindlehop: %s\n", e.what());
    return 1;
  }
  auto backend = std::make_shared<SdlRenderBackend>(*window, nullptr);
  bool attached = false;
  auto attach = [&](World& world) {
    // The world is first seen inside a hook of the headless run, so the backend is attached there;
    // later frames find it already done.
    if (attached) return;
    attached = true;
    backend->SetWorld(&world);
  };
  bool written = false;
  RunOptions run = o.run;
  run.afterFrame = [&, prev = o.run.afterFrame](World& world, long long f) {
    // The caller's own hook is kept and runs first, since this one takes its place in the copied
    // options.
    if (prev) prev(world, f);
    attach(world);
    // Only the wanted frame is drawn: the run itself stays exactly the headless one.
    if (f == target) {
      // The request must come before Present, which draws the frame to be saved; the result is
      // read right after.
      backend->RequestScreenshot(o.screenshot);
      if (auto* rs = world.GetSubsystem<RenderSystem>()) backend->Present(rs->CurrentDrawList(world));
      written = backend->lastScreenshotOk();
    }
  };
  run.atEnd = [&, prev = o.run.atEnd](World& world) {
    if (prev) prev(world);
    // With no frames there is no afterFrame call, so the loaded scene is drawn here.
    if (o.run.frames == 0) {
      attach(world);
      backend->RequestScreenshot(o.screenshot);
      if (auto* rs = world.GetSubsystem<RenderSystem>()) backend->Present(rs->CurrentDrawList(world));
      written = backend->lastScreenshotOk();
    }
    // The backend outlives the run and must not keep a pointer to its world.
    backend->SetWorld(nullptr);
  };
  const int rc = RunHeadless(run);
  if (rc != 0) return rc;
  if (!written) {
    std::fprintf(stderr, "brindlehop: cannot write the screenshot %s\n", o.screenshot.c_str());
    return 1;
  }
  std::fprintf(stderr, "brindlehop: wrote %s (frame %lld)\n", o.screenshot.c_str(), target);
  return 0;
}

int Play(DesktopOptions o) {
  WindowOptions wo;
  if (o.screenGiven) {
    wo.width = o.run.screenWidth;
    wo.height = o.run.screenHeight;
  }
  std::unique_ptr<SdlWindow> window;
  try {
    window = std::make_unique<SdlWindow>(wo);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brindlehop: %s (use --headless or --screenshot without a display)\n", e.what());
    return 1;
  }
  InputScript script;
  try {
    if (!o.run.inputFile.empty()) script = InputScript::Load(o.run.inputFile);
  } catch (const ContentError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  auto backend = std::make_shared<SdlRenderBackend>(*window, nullptr);
  auto audio = std::make_shared<SdlAudioBackend>();
  SdlInputMapper mapper;
  UpdateViewport(*window, mapper, nullptr);
  // SDL's table knows the common pads; the data directory's file adds others.
  SdlGamepads pads(o.run.dataDir / SdlGamepads::MAPPING_FILE);

  WorldOptions options;
  options.dataDir = o.run.dataDir;
  options.server = o.run.server;
  options.seed = o.run.seed;
  const Rect v = window->viewport();
  // Taken from the viewport the window really got, not from --screen, and kept at 1 or more.
  options.screenWidth = std::max(1, static_cast<int>(v.width));
  options.screenHeight = std::max(1, static_cast<int>(v.height));
  auto world = CreateGameWorld(options);

  if (o.run.scene.empty() && o.dev) {
    // The choice comes after the world is made because the list is read from its content root.
    // Closing the chooser is a normal exit.
    o.run.scene = ChooseScene(*window, *backend, ListContentScenes(*world));
    if (o.run.scene.empty()) return 0;
  }
  if (o.run.scene.empty()) o.run.scene = APP_START_SCENE;
  try {
    PrepareDirectSceneRun(*world, o.run.scene);
    world->LoadSceneNow(o.run.scene);
  } catch (const ContentError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  backend->SetWorld(world.get());
  if (auto* rs = world->GetSubsystem<RenderSystem>()) rs->SetBackend(backend);
  if (auto* as = world->GetSubsystem<AudioSystem>()) as->SetBackend(audio);
  SDL_SetWindowTitle(window->window(), ("Brindlehop - " + o.run.scene).c_str());

  const bool recording = !o.run.recordFile.empty();
  // Only a run stepped with the fixed frame time can happen again: only it keeps a replay.
  const std::shared_ptr<RunRecorder> recorder = recording ? RunRecorder::Install(*world, o.run.scene, o.run.dt) : nullptr;
  StageGhosts ghosts;
  long long frame = 0;
  float lastVertical = 0.0f;
  SDL_RendererInfo info{};
  // Counts as vsync only if the query succeeds and the renderer reports it; a display rate that
  // cannot be read becomes 0 below.
  const bool vsync = SDL_GetRendererInfo(window->renderer(), &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_DisplayMode mode{};
  const double displayHz = SDL_GetWindowDisplayMode(window->window(), &mode) == 0 ? mode.refresh_rate : 0.0;
  FramePacer pacer(displayHz, vsync);
  FrameStats stats;
  const RenderSystem* render = world->GetSubsystem<RenderSystem>();
  // --stats: the last two seconds' figures over the picture; notices (a saved screenshot)
  // below them for a few seconds.
  std::size_t liveObjects = 0;
  std::string notice, pendingShot;
  double noticeUntil = 0.0;
  auto say = [&](std::string text) {
    Log::Info(text);
    notice = std::move(text);
    noticeUntil = static_cast<double>(SDL_GetTicks64()) / 1000.0 + 4.0;
  };
  // A named function because the overlay must be set again after a replay was watched. It reads
  // stats, liveObjects and notice by reference, so each drawing shows their present values.
  auto installOverlay = [&] { backend->SetOverlay([&](SdlRenderBackend& b) {
    float top = 0.0f;
    if (o.run.stats) {
      const FrameStats::Window recent = stats.Recent(120);
      char l1[96], l2[96];
      std::snprintf(l1, sizeof l1, "frame %.2f ms avg, p99 %.2f ms", recent.meanMs, recent.p99Ms);
      std::snprintf(l2, sizeof l2, "draw calls %zu, live objects %zu", b.drawCalls(), liveObjects);
      // The assignment inside the call also sets top for the next line. There 2.6 is two lines of
      // 1.3 text sizes: at height 960 top goes from 8 to 73.6, below the box's end at 56.
      DrawTextBox(b, *window, {l1, l2}, top = 8.0f);
      top += window->viewport().height / 60.0f * 2.6f + 24.0f;
    }
    if (!notice.empty() && static_cast<double>(SDL_GetTicks64()) / 1000.0 < noticeUntil) DrawTextBox(b, *window, {notice}, top + 8.0f);
  }); };
  installOverlay();
  // Runs are kept for saving only where the world steps by the fixed dt: with --record, or
  // where the display's rate is the dt's (60 Hz), so a frame is a frame of the replay.
  const bool fixedStep = recording || std::abs(pacer.period() - static_cast<double>(o.run.dt)) < 1e-4;
  // In the world's services: a clear's ranking entry carries the stage run's replay.
  const std::shared_ptr<StageRunRecorder> stageRun = StageRunRecorder::Install(*world, o.run.seed, o.run.scene, recorder);
  bool saveWhenOver = false;
  auto saveRun = [&] {
    using S = StageRunRecorder::State;
    // Only a finished run can be written. For one still ending the wish is remembered in
    // saveWhenOver, and the main loop calls this again once the state has moved on.
    switch (stageRun->state()) {
      case S::Finished: {
        std::string why;
        const std::filesystem::path file = SaveFinishedRun(o.run.dataDir, stageRun->replay(), stageRun->result(), why);
        say(file.empty() ? "This run cannot be saved: " + why : "Run saved: " + file.filename().string());
        break;
      }
      case S::Ending: saveWhenOver = true; break;
      case S::Playing: say("Finish the run (goal or miss), then F5 saves it"); break;
      case S::Unrecordable:
        say("This run cannot be saved: it was not played at the fixed 60 frames a second (display rate, or the window changed size)");
        break;
      case S::None: say("No finished run to save"); break;
    }
  };
  auto viewer = std::make_shared<GameReplayViewer>();
  world->services().Set<IReplayViewer>(viewer);
  // A steady clock, so that a change of the system time cannot disturb the pacing.
  auto seconds = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  bool focused = true, hidden = false, quit = false, fullScreen = false;
  Uint64 last = SDL_GetPerformanceCounter();
  // A negative playFrames means no limit. Passes spent paused do not count, because they skip the
  // ++frame at the end.
  while (!quit && (o.playFrames < 0 || frame < o.playFrames)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) quit = true;
      else if (e.type == SDL_WINDOWEVENT && e.window.windowID == window->windowId()) {
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focused = false;
            PauseForFocusLoss(*world, mapper);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
          case SDL_WINDOWEVENT_MINIMIZED: case SDL_WINDOWEVENT_HIDDEN: hidden = true; break;
          case SDL_WINDOWEVENT_RESTORED: case SDL_WINDOWEVENT_SHOWN: hidden = false; break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateViewport(*window, mapper, world.get()); break;
          default: break;
        }
      } else {
        pads.HandleEvent(e);
        mapper.HandleEvent(e);
      }
    }
    // fullScreen mirrors what the window was last told, so the window is switched only when the
    // setting differs from it.
    if (const DeviceSettings* settings = SettingsOf(*world); settings && settings->On(DeviceSettings::FULL_SCREEN) != fullScreen) {
      fullScreen = !fullScreen;
      window->SetFullScreen(fullScreen);
      UpdateViewport(*window, mapper, world.get());
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double real = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
    last = now;
    // Out of focus the game holds still (and silent) but keeps answering the window.
    const bool paused = !focused || hidden;
    audio->SetPaused(paused);
    if (paused) {
      if (!hidden) backend->Present(world->GetSubsystem<RenderSystem>()->CurrentDrawList(*world));
      // With a null event the wait takes nothing off the queue: it wakes early for an event, and
      // the loop above then reads it.
      SDL_WaitEventTimeout(nullptr, 100);
      // Restarts the clock, so the pause is not counted as one long frame.
      last = SDL_GetPerformanceCounter();
      continue;
    }
    if (auto* app = world->services().Get<IApplication>(); app && app->quitRequested()) break;
    PauseOnPauseKey(*world, mapper);
    // While one picture is pending no second is requested, since pendingShot holds a single path.
    if (mapper.TakeScreenshotKey() && pendingShot.empty()) {
      pendingShot = ScreenshotPath(o.run.dataDir).string();
      backend->RequestScreenshot(pendingShot);
    }
    auto* handed = world->GetSubsystem<HandedLayout>();
    std::optional<KnobTarget> knob = mapper.aiming() ? FindKnob(*world) : std::nullopt;
    if (knob) knob->centre = handed->ShownPlace(knob->centre);  // the pad and keys press the knob where it is drawn
    // Fingers on the screen as the game's right-handed layout reads them (and records them).
    std::vector<Touch> touches = handed->MapDeviceTouches(mapper.TakeFrameTouches(knob ? &*knob : nullptr));
    // The script replaces the device's touches. It continues from the previous frame's touches, so
    // the world's input must be read here, before SetFrameTouches overwrites it.
    if (!script.empty()) touches = script.TouchesFor(frame, world->input().touches());
    const std::string typed = mapper.TakeTypedText();
    // With a dt of 1/60 s, a pacer period of 1/60 s steps by dt. A period of 1/59 s is 0.00028 s
    // off, more than the 0.0001 allowed, so the measured time is used unless the run is recorded.
    const float step = fixedStep ? o.run.dt : SimulationFrameTime(real);
    // Both recorders read the touches here, before they are moved into the world's input.
    stageRun->BeforeStep(*world, touches, mapper.vertical(), typed, fixedStep, step);
    if (recording) {
      // The script format keeps an axis until it changes: record only the changes.
      std::map<std::string, float> axes;
      // The first frame always writes the axis, giving the replay its starting value. Values 0, 0,
      // 1, 1, 0 are recorded at frames 0, 2 and 4.
      if (frame == 0 || mapper.vertical() != lastVertical) axes["Vertical"] = mapper.vertical();
      lastVertical = mapper.vertical();
      recorder->Add(frame, touches, axes, typed);
    }
    world->input().SetAxis("Vertical", mapper.vertical());
    world->input().SetFrameTouches(std::move(touches));
    if (!typed.empty()) EventSystem::TypeText(*world, typed);
    // Only the step is timed; the pacer's sleep and the event handling stay outside the figures.
    stats.Begin();
    world->Step(step);
    stats.End(render ? render->drawItemCount() : 0);
    ghosts.AfterStep(*world);
    stageRun->AfterStep(*world);
    if (mapper.TakeSaveRunKey()) saveRun();
    // Checked after stageRun has seen the step, so a run that stops ending in this very step is
    // handled at once.
    if (saveWhenOver && stageRun->state() != StageRunRecorder::State::Ending) {
      saveWhenOver = false;
      saveRun();
    }
    if (viewer->pending()) {
      // A saved run (or a ranking row) asked to be watched: play it in the window, then
      // come back to the game as it was, nothing held.
      audio->SetPaused(true);
      std::string problem;
      (void)viewer->PlayPending([&](const ReplayFile& r) { return WatchReplayInWindow(*window, *backend, r); }, problem);
      if (!problem.empty()) say(problem);
      // Watching borrowed the same window and backend, so the game's world, overlay, viewport and
      // clock are put back; without the new time in last, the whole replay would count as one
      // frame. Sound follows at the next SetPaused.
      backend->SetWorld(world.get());
      installOverlay();
      mapper.ReleaseAll();
      UpdateViewport(*window, mapper, world.get());
      last = SDL_GetPerformanceCounter();
    }
    if (o.run.stats && frame % 30 == 0) liveObjects = LiveObjects(*world);
    // lastScreenshotOk speaks of this picture only once the backend no longer has it pending.
    if (!pendingShot.empty() && !backend->screenshotPending()) {
      say(backend->lastScreenshotOk() ? "Screenshot: " + pendingShot : "Screenshot failed (see the log)");
      pendingShot.clear();
    }
    ++frame;
    // The pacer says how long to sleep; zero or less means the next frame starts at once.
    if (const double wait = pacer.FrameDone(seconds()); wait > 0.0)
      std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  FinishServiceCalls(*world);
  if (o.run.stats) {
    std::fprintf(stderr, "%s\n", stats.Report(*world).c_str());
    std::fprintf(stderr, "stats: vsync %s, %s at %.0f Hz\n", vsync ? "reported" : "not reported",
                 pacer.selfPaced() ? "paced by the game" : "paced by vsync", 1.0 / pacer.period());
  }

  if (recording) {
    ReplayFile replay = recorder->Replay();
    // The loop's own count and the final screen size go into the replay, in place of what the
    // recorder holds.
    replay.frames = frame;
    replay.screenWidth = world->screenWidth();
    replay.screenHeight = world->screenHeight();
    if (!WriteFileAtomic(o.run.recordFile, RecordingText(replay))) {
      std::fprintf(stderr, "brindlehop: cannot write the recording to %s\n", o.run.recordFile.c_str());
      return 1;
    }
  }
  // The world is destroyed when this function returns, ahead of the backend handle declared before
  // it, so the backend lets go of it here.
  backend->SetWorld(nullptr);
  return 0;
}
}  // namespace

float SimulationFrameTime(double realSeconds) noexcept {
  // Written as a negation so that NaN also gives 0. A hitch of 0.5 s is cut to 0.1 s, so the world
  // does not take one huge step.
  if (!(realSeconds > 0.0)) return 0.0f;
  return static_cast<float>(std::min(realSeconds, MAX_FRAME_TIME));
}

bool PressPauseButton(World& world) {
  Button* found = nullptr;
  world.ForEachObject([&](GameObject& obj) {
    if (found || !obj.activeInHierarchy()) return;
    const std::string name = Lower(obj.name());
    if (name.find("pose") == std::string::npos && name.find("pause") == std::string::npos) return;
    // An object that matches by name but has no usable button is passed over, and the search goes
    // on.
    if (auto* b = obj.GetComponent<Button>(); b && b->enabled() && b->interactable) found = b;
  });
  // Clicked after the walk, because a click handler may add or remove objects.
  if (found) found->Click();
  return found != nullptr;
}

// The key is asked for first, so no button is pressed without it; false means no key or no button.
bool PauseOnPauseKey(World& world, SdlInputMapper& input) { return input.TakeEscape() && PressPauseButton(world); }

bool PauseForFocusLoss(World& world, SdlInputMapper& input) {
  // Coming back, the player finds the stage paused, as on a phone, with nothing held.
  input.ReleaseAll();
  return PressPauseButton(world);
}

std::optional<KnobTarget> FindKnob(World& world) {
  std::optional<KnobTarget> found;
  world.ForEachObject([&](GameObject& obj) {
    if (found || !obj.activeInHierarchy()) return;
    // An object with a RocketButton is judged by that one alone; the controller is looked up only
    // where there is none.
    const Component* knob = obj.GetComponent<RocketButton>();
    if (!knob) knob = obj.GetComponent<RocketController_Tate>();
    const auto* rect = obj.GetComponent<RectTransform>();
    if (!knob || !knob->enabled() || !rect) return;
    const Rect screen = rect->ScreenRect(), canvas = rect->CanvasRect();
    // A canvas 360 units wide shown over 540 pixels gives 1.5 pixels per unit, which turns
    // MAX_DISTANCE into pixels. For a canvas without width the factor is 1.
    const float pixelsPerUnit = canvas.width > 0.0f ? screen.width / canvas.width : 1.0f;
    found = KnobTarget{{std::round(screen.center().x), std::round(screen.center().y)}, RocketButton::MAX_DISTANCE * pixelsPerUnit};
  });
  return found;
}

std::vector<std::string> ListContentScenes(const World& world) {
  std::vector<std::string> out;
  std::error_code ec;
  // Only the folder itself is read, not its subfolders; with a missing folder ec is set and the
  // list stays empty.
  for (auto& entry : std::filesystem::directory_iterator(world.options().contentRoot / "scenes", ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

DesktopOptions ParseDesktopOptions(const CommandLine& cl) {
  DesktopOptions o;
  o.run = ParseRunOptions(cl);
  o.screenGiven = cl.Has("--screen");
  o.dev = cl.Has("--dev");
  if (o.dev && !o.run.scene.empty()) throw UsageError{"--dev chooses the scene; leave out --scene"};
  if (!o.screenGiven) {
    // Interactive: the window's size decides; screenshots: the headless default screen, so
    // an input script made for --headless presses the same places.
    o.run.screenWidth = cl.Has("--screenshot") ? o.run.screenWidth : WINDOW_W;
    o.run.screenHeight = cl.Has("--screenshot") ? o.run.screenHeight : WINDOW_H;
  }
  if (auto v = cl.Value("--screenshot")) o.screenshot = *v;
  if (!cl.Has("--dump")) o.run.dumpFile.clear();
  if (auto v = cl.Value("--at-frame")) {
    try {
      // used is the count of characters read: "12x" gives 2 of 3. The throw 0 then joins stoll's
      // own exceptions in the handler, which gives them all one message.
      std::size_t used = 0;
      o.atFrame = std::stoll(*v, &used);
      if (used != v->size() || o.atFrame < 0) throw 0;
    } catch (...) {
      throw UsageError{"--at-frame expects a whole number >= 0, got \"" + *v + "\""};
    }
    // Stands outside the try, whose handler would replace this message.
    if (o.screenshot.empty()) throw UsageError{"--at-frame needs --screenshot FILE.png"};
  }
  // A window run with --stats may stop by itself after --frames, to be measured, and play a
  // script of touches instead of the mouse.
  o.playFrames = o.screenshot.empty() && cl.Has("--frames") && o.run.stats ? o.run.frames : -1;
  // --frames 600 --stats sets playFrames to 600 and lets --frames and --input through; --dump is
  // refused for any window run.
  if (o.screenshot.empty())
    for (const char* flag : {"--input", "--frames", "--dump"})
      if (cl.Has(flag) && !(o.playFrames >= 0 && std::string_view(flag) != "--dump"))
        throw UsageError{std::string(flag) + " is for --headless or --screenshot runs (--frames and --input also with --stats)"};
  if (!o.screenshot.empty() && o.run.scene.empty()) throw UsageError{"--screenshot needs --scene NAME"};
  return o;
}

int RunDesktop(DesktopOptions o) {
  if (!o.screenshot.empty()) return Screenshot(std::move(o));
  return Play(std::move(o));
}

}  // namespace bh
