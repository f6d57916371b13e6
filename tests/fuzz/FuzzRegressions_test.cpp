// The fuzz harnesses in the ordinary build: every kept crash input (fuzz/regressions/NAME)
// and every seed goes through its loader again, so a fixed crash stays fixed in CI even
// where the clang fuzz build is not run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/TestWorld.h"
#include "fuzz/FuzzTargets.h"

namespace bh::test {

namespace fs = std::filesystem;

namespace {
// Gathers the .json files of the given folders with their subfolders. The result is sorted because
// directory iteration has no fixed order, and a failure should come at the same place on each run.
std::vector<fs::path> JsonFilesUnder(const std::vector<fs::path>& dirs) {
  std::vector<fs::path> out;
  for (const fs::path& d : dirs) {
    std::error_code ec;
    // Opening a folder that does not exist sets ec and the loop is skipped, so a loader with no
    // kept crashes adds nothing.
    for (auto it = fs::recursive_directory_iterator(d, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
      if (it->is_regular_file() && it->path().extension() == ".json") out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  return out;
}
std::string Slurp(const fs::path& p) {
  // Binary mode keeps the bytes as they were stored, with no newline translation.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

TEST(FuzzRegressions, KeptInputsAndSeedsLoadWithoutACrash) {
  const fs::path root = fs::path(BH_TEST_DIR).parent_path();
  const fs::path fixtures = root / "tests" / "fixtures";
  const fs::path content = GameContent();
  struct Loader {
    const char* name;
    int (*target)(const std::uint8_t*, std::size_t);
    std::vector<fs::path> seeds;
  } loaders[] = {
      {"scene", fuzz::SceneTarget, {content / "scenes", fixtures / "broken"}},
      {"template", fuzz::TemplateTarget, {content / "templates"}},
      {"animation_controller", fuzz::AnimationControllerTarget, {content / "animations", fixtures / "anim-content"}},
      {"input_script", fuzz::InputScriptTarget, {fixtures / "input", fixtures / "replays"}},
      {"replay", fuzz::ReplayTarget, {fixtures / "replays"}},
  };
  int ran = 0;
  for (const Loader& l : loaders) {
    std::vector<fs::path> dirs = l.seeds;
    // The loader's name doubles as its folder name under fuzz/regressions, so renaming one means
    // renaming the other.
    dirs.push_back(root / "fuzz" / "regressions" / l.name);
    for (const fs::path& f : JsonFilesUnder(dirs)) {
      SCOPED_TRACE(f.string());
      const std::string data = Slurp(f);
      EXPECT_EQ(l.target(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), 0);
      ++ran;
    }
  }
  fuzz::SceneWorld().reset();
  Log::SetEchoLevel(LogLevel::Warning);
  // Missing folders are skipped silently, so this catches a wrong root. It counts runs, not files:
  // a file in fixtures/replays goes through two loaders and counts twice.
  EXPECT_GT(ran, 20);
}

}  // namespace bh::test
