#pragma once
// One function per loader, the body of each libFuzzer harness (NAME_fuzz.cpp) and of the
// regression test that replays the kept inputs in the ordinary build. A bad document must
// end in a ContentError (the program's exit 2), never in a crash, an abort or a sanitizer
// report.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/ReplayFile.h"
#include "platform/core/ContentError.h"
#include "platform/core/JsonFile.h"

#ifndef BH_FUZZ_LEAN
#include "app/GameSetup.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#endif

namespace bh::fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) { return {reinterpret_cast<const char*>(data), size}; }

/// A private scratch folder for this process (files a loader must read from disk).
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("bh-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

inline void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

/// Input scripts (--input FILE): parsed, then every frame's touches asked for as a run does.
inline int InputScriptTarget(const std::uint8_t* data, std::size_t size) {
  try {
    const InputScript s = InputScript::Parse(ParseJsonText(Text(data, size), "input.json"), "input.json");
    std::vector<Touch> previous;
    for (long long f = 0; f < 64; ++f) {
      previous = s.TouchesFor(f, previous);
      (void)s.AxesFor(f);
    }
  } catch (const ContentError&) {
  }
  return 0;
}

/// Replay files (brindlehop replay FILE): every field checked before a run starts.
inline int ReplayTarget(const std::uint8_t* data, std::size_t size) {
  try {
    const ReplayFile r = ReplayFile::FromJson(ParseJsonText(Text(data, size), "run.replay.json"), "run.replay.json");
    (void)r.ToJson().dump();
  } catch (const ContentError&) {
  }
  return 0;
}

#ifndef BH_FUZZ_LEAN

/// Quiet logs: the loaders log what they refuse, and a million lines say nothing.
inline void Quiet() { Log::SetEchoLevel(LogLevel::Exception); }

/// Animation controllers (content/animations/*.json), property tracks checked against the
/// registered components.
inline int AnimationControllerTarget(const std::uint8_t* data, std::size_t size) {
  RegisterAllComponents();
  try {
    (void)AnimatorController::Parse(ParseJsonText(Text(data, size), "animations/fuzz.json"), "animations/fuzz.json");
  } catch (const ContentError&) {
  }
  return 0;
}

/// Scene files: loaded into a game world over the real content (so that templates, sprites
/// and animation controllers resolve) and played for a few frames, physics included.
inline std::unique_ptr<World>& SceneWorld() {
  static std::unique_ptr<World> world;
  return world;
}
inline int SceneTarget(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<World>& world = SceneWorld();
  static int uses = 0;
  Quiet();
  // A fresh world now and then: what the loaded scenes leave behind (logs, records) stays small.
  if (!world || ++uses % 256 == 0) {
    world.reset();
    WorldOptions o;
    o.contentRoot = BH_SOURCE_CONTENT_DIR;
    world = CreateGameWorld(o);
  }
  const auto file = Scratch() / "fuzz.json";
  WriteFile(file, data, size);
  try {
    world->LoadSceneNow(file.string());
    for (int i = 0; i < 3; ++i) world->Step(1.0f / 60.0f);
  } catch (const ContentError&) {
  }
  return 0;
}

/// Templates (content/templates/*.json): built as the game instantiates them, in a content
/// folder that is the real one plus the template under test, so that its children resolve.
inline int TemplateTarget(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  // scratch/content: every entry of the real content linked, templates/ a folder of links
  // beside which templates/fuzz.json is written.
  static const fs::path root = [] {
    const fs::path real = BH_SOURCE_CONTENT_DIR;
    const fs::path r = Scratch() / "content";
    fs::create_directories(r / "templates");
    for (const auto& e : fs::directory_iterator(real))
      if (e.path().filename() != "templates") fs::create_symlink(e.path(), r / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "templates"))
      fs::create_symlink(e.path(), r / "templates" / e.path().filename());
    return r;
  }();
  Quiet();
  RegisterAllComponents();
  WriteFile(root / "templates" / "fuzz.json", data, size);
  WorldOptions o;
  o.contentRoot = root;
  World world(o);  // templates are cached per world: a fresh one reads the file again
  (void)SceneLoader(world, world.content()).CheckTemplate("fuzz");
  return 0;
}

#endif

}  // namespace bh::fuzz
