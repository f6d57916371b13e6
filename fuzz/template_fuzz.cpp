// Templates (content/templates/*.json): built as the game instantiates them, in a content
// folder that is the real one plus the template under test, so that its children resolve.
#include <fstream>
#include <memory>

#include "FuzzSupport.h"
#include "app/GameSetup.h"

namespace {
namespace fs = std::filesystem;

// scratch/content: every entry of the real content linked, templates/ a folder of links
// beside which templates/fuzz.json is written.
fs::path Content() {
  static const fs::path root = [] {
    const fs::path real = BH_SOURCE_CONTENT_DIR;
    const fs::path r = bh::fuzz::Scratch() / "content";
    fs::create_directories(r / "templates");
    for (const auto& e : fs::directory_iterator(real))
      if (e.path().filename() != "templates") fs::create_symlink(e.path(), r / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "templates"))
      fs::create_symlink(e.path(), r / "templates" / e.path().filename());
    return r;
  }();
  return root;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bh;
  fuzz::Quiet();
  RegisterAllComponents();
  const fs::path root = Content();
  std::ofstream(root / "templates" / "fuzz.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  WorldOptions o;
  o.contentRoot = root;
  World world(o);  // templates are cached per world: a fresh one reads the file again
  try {
    world.CheckTemplate("fuzz");
  } catch (const ContentError&) {
  }
  return 0;
}
