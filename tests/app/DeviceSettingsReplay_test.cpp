// The device settings shape what a device shows and plays, never the run: with every one of
// them away from its default the committed recordings still replay to their hashes (the
// defaults are what ReplayFixtures checks). The stage with the settings' way in, an enemy's
// hit shake and the star run through them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "common/ProgramRun.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/SqliteKeyValueStore.h"

namespace bh::test {
namespace {

namespace fs = std::filesystem;

TEST(DeviceSettingsReplay, EverySettingChangedLeavesTheRecordedRunsAsTheyWere) {
  const fs::path fixtures = fs::path(BH_TEST_DIR) / "fixtures" / "replays";
  std::ifstream in(fixtures / "hashes.json");
  const nlohmann::json hashes = nlohmann::json::parse(in);
  for (const char* name : {"sandbox-goal.replay.json", "sandbox-enemies.replay.json"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    fs::create_directories(dir.path() / "data");
    {
      SqliteKeyValueStore store(dir.path() / "data" / "prefs.sqlite");
      for (const DeviceSettingDef& d : DeviceSettings::Defs()) store.SetFloat(d.key, d.kind == DeviceSettingKind::Volume ? 0.25f : 1.0f - d.def);
      store.Save();
    }
    const std::string hash = hashes.at(name).get<std::string>();
    const ProgramResult r = RunBrindlehop("replay '" + (fixtures / name).string() + "' --verify " + hash + " --data-dir '" +
                                              (dir.path() / "data").string() + "'",
                                          dir, "BRINDLEHOP_CONTENT='" + GameContent().string() + "'");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
  }
}

}  // namespace
}  // namespace bh::test
