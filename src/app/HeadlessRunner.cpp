/*
 * Runs a scene frame by frame without a window and writes what came of it. ParseRunOptions builds
 * the options from a command line and ReplayRunOptions from a recording; RunHeadless takes either,
 * prepares a world, then feeds each frame's touches, axes and text to the recorders and the world
 * before stepping it. The recording and the dump are written after the last frame. It returns 2
 * when the run cannot start, 1 when an output file cannot be written and 0 otherwise.
 */
#include "app/HeadlessRunner.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/FrameStats.h"
#include "app/GameSetup.h"
#include "app/InputScript.h"
#include "app/Replay.h"
#include "app/RunRecorder.h"
#include "app/StageGhosts.h"
#include "app/StageRunRecorder.h"
#include "app/StageStart.h"
#include "app/Snapshot.h"
#include "platform/core/ContentError.h"
#include "platform/core/ContentStore.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/FileSystem.h"
#include "platform/ui/EventSystem.h"

namespace bh {

namespace fs = std::filesystem;

namespace {
// The whole text must be used up: "12x" parses as 12 with two of three characters used, so it is
// refused. Text without a number and values too big for long long make stoll throw, and end in the
// same UsageError.
long long ParseInt(const std::string& flag, const std::string& v, long long min) {
  try {
    std::size_t used = 0;
    long long n = std::stoll(v, &used);
    if (used == v.size() && n >= min) return n;
  } catch (...) {
  }
  throw UsageError{flag + " expects a whole number >= " + std::to_string(min) + ", got \"" + v + "\""};
}
}  // namespace

// Input one frame per line, so recordings diff well.
std::string RecordingText(const ReplayFile& r) {
  nlohmann::json head = r.ToJson();
  head.erase("input");
  std::string text = head.dump(1);
  // The dump ends in a line break and the brace. Both go, so that "input" can be appended as the
  // last key; this needs at least one other key in the head, or the comma would follow the opening
  // brace.
  text.pop_back();  // the closing brace
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  text += ",\n \"input\": [";
  for (std::size_t i = 0; i < r.input.size(); ++i) text += (i ? ",\n  " : "\n  ") + r.input[i].dump();
  text += r.input.empty() ? "]\n}\n" : "\n ]\n}\n";
  return text;
}

std::string ReplaySceneFile(const std::string& scene) {
  // A stage of a downloaded package is named by its source, relative to the content root.
  std::error_code ec;
  // The working directory wins over the content root, and a plain scene name comes back unchanged.
  // With the error_code overload a failed lookup counts as no file instead of throwing.
  const fs::path p(scene);
  if (p.is_relative() && scene.ends_with(".json") && !fs::is_regular_file(p, ec) &&
      fs::is_regular_file(ContentStore::DefaultRoot() / p, ec))
    return (ContentStore::DefaultRoot() / p).string();
  return scene;
}

RunOptions ReplayRunOptions(const ReplayFile& replay) {
  RunOptions o;
  o.scene = ReplaySceneFile(replay.scene);
  o.frames = replay.frames;
  o.dt = replay.dt;
  o.seed = replay.seed;
  o.screenWidth = replay.screenWidth;
  o.screenHeight = replay.screenHeight;
  o.inputJson = replay.input;
  o.start = replay.start;
  // An empty name makes RunHeadless return before it takes a snapshot.
  o.dumpFile.clear();
  return o;
}

RunOptions ParseRunOptions(const CommandLine& cl) {
  RunOptions o;
  if (auto v = cl.Value("--scene")) o.scene = *v;
  if (cl.Has("--app")) {
    if (!o.scene.empty()) throw UsageError{"--app starts at the title scene; leave out --scene"};
    o.scene = APP_START_SCENE;
  }
  if (auto v = cl.Value("--frames")) o.frames = ParseInt("--frames", *v, 0);
  if (auto v = cl.Value("--dt")) {
    try {
      std::size_t used = 0;
      o.dt = std::stof(*v, &used);
      // The throw lands in the catch below, so trailing text, infinity, NaN, zero and negative
      // values all give the same message as text that is no number.
      if (used != v->size() || !std::isfinite(o.dt) || !(o.dt > 0.0f)) throw 0;
    } catch (...) {
      throw UsageError{"--dt expects a finite number of seconds > 0, got \"" + *v + "\""};
    }
  }
  if (auto v = cl.Value("--seed")) o.seed = static_cast<std::uint64_t>(ParseInt("--seed", *v, 0));
  if (auto v = cl.Value("--screen")) {
    // Splits at the first x: "1280x720" gives 1280 and 720, while "1x2x3" leaves "2x3" for the
    // height, which ParseInt refuses.
    auto x = v->find('x');
    if (x == std::string::npos) throw UsageError{"--screen expects WxH, got \"" + *v + "\""};
    o.screenWidth = static_cast<int>(ParseInt("--screen", v->substr(0, x), 1));
    o.screenHeight = static_cast<int>(ParseInt("--screen", v->substr(x + 1), 1));
  }
  if (auto v = cl.Value("--input")) o.inputFile = *v;
  if (auto v = cl.Value("--record")) {
    o.recordFile = *v;
    // A recording names its scene in JSON text, which holds only UTF-8.
    if (!IsUtf8(o.scene))
      throw UsageError{"--record: the scene \"" + PathText(o.scene) + "\" is not UTF-8 text, so a recording cannot name it"};
  }
  if (auto v = cl.Value("--dump")) o.dumpFile = *v;
  if (auto v = cl.Value("--data-dir")) o.dataDir = *v;
  else o.dataDir = DefaultDataDir();
  if (auto v = cl.Value("--server")) o.server = *v;
  o.stats = cl.Has("--stats");
  o.logAll = cl.Has("--log");
  return o;
}

int RunHeadless(const RunOptions& o) {
  if (o.scene.empty()) {
    std::fprintf(stderr, "brindlehop: --scene NAME_OR_PATH or --app is required\n");
    return 2;
  }
  // Parsed before the world is created, so a bad script ends the run early. Input held as JSON
  // takes precedence over an input file.
  InputScript script;
  try {
    if (!o.inputJson.is_null()) script = InputScript::Parse(o.inputJson, "replay input");
    else if (!o.inputFile.empty()) script = InputScript::Load(o.inputFile);
  } catch (const ContentError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }

  // The run's own output is the dump and, on a problem, one line: only errors are echoed.
  Log::SetEchoLevel(o.logAll ? LogLevel::Log : LogLevel::Error);
  WorldOptions wo;
  wo.dataDir = o.dataDir;
  wo.server = o.server;
  wo.seed = o.seed;
  wo.screenWidth = o.screenWidth;
  wo.screenHeight = o.screenHeight;
  auto world = CreateGameWorld(wo);
  // After the dump and the recording are written, so the wait changes neither.
  struct Finish {
    World& w;
    // Declared after the world, so it is destroyed first: every return below passes through here
    // while the world is still alive.
    ~Finish() { FinishServiceCalls(w); }
  } finish{*world};
  try {
    PrepareDirectSceneRun(*world, o.scene);
    // Between the preparation and the load, so that the scene loads with the restored start
    // already in place.
    if (o.start) RestoreStageStart(*world, *o.start);
    world->LoadSceneNow(o.scene);
  } catch (const ContentError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }

  // Kept in the world's services: a clear's ranking entry carries the replay of its run
  // (of its stage part, for a stage reached through the menus).
  const std::shared_ptr<RunRecorder> recorder = RunRecorder::Install(*world, o.scene, o.dt);
  const std::shared_ptr<StageRunRecorder> stageRun = StageRunRecorder::Install(*world, o.seed, o.scene, recorder);
  StageGhosts ghosts;
  std::vector<Touch> previous;
  FrameStats stats;
  const RenderSystem* render = world->GetSubsystem<RenderSystem>();
  for (long long f = 0; f < o.frames; ++f) {
    // A touch source replaces only the script's touches; axes and text still come from the script.
    std::vector<Touch> touches = o.touchSource ? o.touchSource(*world, f) : script.TouchesFor(f, previous);
    const auto& axes = script.AxesFor(f);
    const std::string& typed = script.TextFor(f);
    recorder->Add(f, touches, axes, typed);
    for (const auto& [name, value] : axes) world->input().SetAxis(name, value);
    // Comes after the loop that sets this frame's axes, so the value read is not the previous
    // frame's.
    stageRun->BeforeStep(*world, touches, world->input().GetAxis("Vertical"), typed, true, o.dt);
    world->input().SetFrameTouches(touches);
    if (!typed.empty() && !EventSystem::TypeText(*world, typed))
      Log::Warning("input script: frame " + std::to_string(f) + " types text, but no input field is being edited");
    stats.Begin();
    world->Step(o.dt);
    stats.End(render ? render->drawItemCount() : 0);
    // Outside Begin and End, so time spent waiting for a server does not count as frame cost.
    AwaitServiceAnswers(*world);
    // Gives the script this frame's touches to work from on the next one. The move empties the
    // list, so nothing below may read it.
    previous = std::move(touches);
    ghosts.AfterStep(*world);
    stageRun->AfterStep(*world);
    if (o.afterFrame) o.afterFrame(*world, f);
    // Asked last, so the frame that ends the run has been stepped, recorded and shown to every
    // hook.
    if (o.stop && o.stop()) break;
  }

  if (o.atEnd) o.atEnd(*world);
  if (o.stats) std::fprintf(stderr, "%s\n", stats.Report(*world).c_str());
  // A recording that cannot be written ends the run here, before any dump.
  if (!o.recordFile.empty() && !WriteFileAtomic(o.recordFile, RecordingText(recorder->Replay()))) {
    std::fprintf(stderr, "brindlehop: cannot write the recording to %s\n", o.recordFile.c_str());
    return 1;
  }
  if (o.dumpFile.empty()) return 0;
  const std::string dump = SnapshotWorld(*world).dump(1) + "\n";
  // A lone dash sends the dump to standard output; messages go to stderr, so they do not mix with
  // the JSON.
  if (o.dumpFile == "-") {
    std::fwrite(dump.data(), 1, dump.size(), stdout);
    std::fflush(stdout);
  } else if (!WriteFileAtomic(o.dumpFile, dump)) {
    std::fprintf(stderr, "brindlehop: cannot write the dump to %s\n", o.dumpFile.c_str());
    return 1;
  }
  return 0;
}

}  // namespace bh
