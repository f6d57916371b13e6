// Scene files: loaded into a game world over the real content (so that templates, sprites
// and animation controllers resolve) and played for a few frames, physics included.
#include <fstream>
#include <memory>

#include "FuzzSupport.h"
#include "app/GameSetup.h"

namespace {
std::unique_ptr<bh::World> world;
int uses = 0;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bh;
  fuzz::Quiet();
  // A fresh world now and then: what the loaded scenes leave behind (logs, records) stays small.
  if (!world || ++uses % 256 == 0) {
    world.reset();
    WorldOptions o;
    o.contentRoot = BH_SOURCE_CONTENT_DIR;
    world = CreateGameWorld(o);
  }
  const auto file = fuzz::Scratch() / "fuzz.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    world->LoadSceneNow(file.string());
    for (int i = 0; i < 3; ++i) world->Step(1.0f / 60.0f);
  } catch (const ContentError&) {
  }
  return 0;
}
