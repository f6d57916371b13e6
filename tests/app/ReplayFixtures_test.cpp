// The committed recordings under tests/fixtures/replays/ replay to their committed hashes
// with this build's program: a change in how a fixture scene plays, in build flags that
// reorder floating point, or in anything the snapshot holds shows up here. When the change
// is intended, bench/update-replay-fixtures.sh records them again.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/TestWorld.h"

namespace bh {
namespace {

namespace fs = std::filesystem;

fs::path Fixtures() { return fs::path(BH_TEST_DIR) / "fixtures" / "replays"; }

struct ProgramRun {
  int code;
  std::string out;
};

// Runs the built program through the shell and returns its exit code with all it wrote to standard
// output. Error output goes to /dev/null, so `out` holds only the report the callers parse as
// JSON. The paths are wrapped in single quotes, which lets them hold spaces but not a single
// quote; `extra` is passed unquoted, so the shell splits it into separate arguments.
ProgramRun Replay(const fs::path& file, const std::string& extra, const test::TempDir& dir) {
  const std::string cmd = std::string("BRINDLEHOP_CONTENT='") + test::GameContent().string() + "' '" + BH_PROGRAM +
                          "' replay '" + file.string() + "' " + extra + " --data-dir '" + (dir.path() / "data").string() +
                          "' 2>/dev/null";
  ProgramRun r{0, {}};
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf{};
  // The pipe is read to its end before pclose, since a program with more output than the pipe
  // holds would otherwise block while pclose waits for it.
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  // A program ended by a signal has no exit code; -1 stands for that, so a crash matches neither
  // the 0 nor the 1 the tests expect.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

nlohmann::json Hashes() {
  std::ifstream in(Fixtures() / "hashes.json");
  return nlohmann::json::parse(in);
}

TEST(ReplayFixtures, EveryRecordingReplaysToItsCommittedHash) {
  const nlohmann::json hashes = Hashes();
  ASSERT_FALSE(hashes.empty());
  for (auto& [name, hash] : hashes.items()) {
    SCOPED_TRACE(name);
    test::TempDir dir;
    // The committed hash goes to the program itself, which reports a match through its exit code.
    // The data directory lies in a directory made anew for each recording, so no recording sees
    // what another saved.
    const ProgramRun r = Replay(Fixtures() / name, "--verify " + hash.get<std::string>(), dir);
    EXPECT_EQ(r.code, 0) << "replay gave " << r.out
                         << "if the change is intended, run bench/update-replay-fixtures.sh (docs/replays.md)";
    // Parsing with exceptions off turns malformed output into a discarded value. That is not an
    // object, so the next line fails with the raw text in its message instead of an exception
    // ending the test.
    const auto out = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(out.is_object()) << r.out;
    EXPECT_EQ(out.value("hash", ""), hash.get<std::string>());
    EXPECT_TRUE(out.contains("result")) << r.out;
  }
}

// Every sandbox scene and the fixed tower has a recording, and every recording is listed.
TEST(ReplayFixtures, CoverTheSandboxScenesAndTheFixedTower) {
  const nlohmann::json hashes = Hashes();
  // The tower is listed by hand because the loop below picks up only scenes whose file name starts
  // with "sandbox".
  std::set<std::string> wanted{"tower-fixed.replay.json"};
  for (auto& e : fs::directory_iterator(test::GameContent() / "scenes")) {
    const std::string stem = e.path().stem().string();
    // rfind with position 0 can match only at the start, so this is a prefix test: "sandbox.json"
    // has the stem "sandbox" and asks for "sandbox.replay.json".
    if (stem.rfind("sandbox", 0) == 0) wanted.insert(stem + ".replay.json");
  }
  for (const std::string& w : wanted) EXPECT_TRUE(hashes.contains(w)) << w << " has no recording: run bench/update-replay-fixtures.sh";
  // The other direction: a recording on disk that hashes.json lacks would never be replayed by the
  // tests here, since they loop over the hashes. The suffix test passes over the other files in
  // the directory, such as hashes.json and the expectations.
  for (auto& e : fs::directory_iterator(Fixtures())) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".replay.json")) {
      EXPECT_TRUE(hashes.contains(name)) << name << " has no expected hash";
    }
  }
}

// A recording whose input was altered no longer matches: the hash sees the input's effect.
TEST(ReplayFixtures, AlteredRecordingFailsVerification) {
  const nlohmann::json hashes = Hashes();
  ASSERT_TRUE(hashes.contains("sandbox.replay.json"));
  test::TempDir dir;
  std::ifstream in(Fixtures() / "sandbox.replay.json");
  nlohmann::json rec = nlohmann::json::parse(in);
  // Only the seed changes, by one; the recorded frames stay as they are. The run must still end in
  // another state than the one the committed hash describes.
  rec["seed"] = rec["seed"].get<std::uint64_t>() + 1;
  const fs::path altered = dir.path() / "altered.replay.json";
  std::ofstream(altered) << rec.dump();
  const ProgramRun r = Replay(altered, "--verify " + hashes["sandbox.replay.json"].get<std::string>(), dir);
  // Exactly 1, not merely non-zero: a crash gives -1 here and a command the shell cannot find
  // gives 127, and neither would show that the hashes were compared.
  EXPECT_EQ(r.code, 1) << r.out;
}


// What each recorded scenario must show, stated in its NAME.expect.json: the hash says the
// run did not change, these say what the run is. A re-recording that changes the hash still
// has to meet them.
struct Expectation {
  long long frame;
  std::string object, component, field;
  nlohmann::json value;
  // Absolute tolerance for numbers, used when the expectation states none of its own.
  double near = 1e-4;
};

/// `component` empty: a field of the dumped object itself ("position", "active").
const nlohmann::json* FieldOf(const nlohmann::json& dump, const Expectation& e, std::string& why) {
  // The first object with the path decides, and in it the first component of the type; later ones
  // with the same name are not looked at. The result points into `dump`, so it is valid only while
  // the dump lives. On null, `why` says which of object, component or field was not found.
  for (const auto& scene : dump["scenes"])
    for (const auto& o : scene["objects"]) {
      if (o["path"] != e.object) continue;
      if (e.component.empty()) {
        if (o.contains(e.field)) return &o[e.field];
        why = "the object has no field " + e.field;
        return nullptr;
      }
      for (const auto& c : o["components"]) {
        if (c["type"] != e.component) continue;
        // A component's own "fields" are searched before the keys beside them, so a name present
        // in both gives the one in "fields".
        if (c.contains("fields") && c["fields"].contains(e.field)) return &c["fields"][e.field];
        if (c.contains(e.field)) return &c[e.field];
        why = e.component + " has no field " + e.field;
        return nullptr;
      }
      why = "the object has no " + e.component;
      return nullptr;
    }
  why = "no object " + e.object;
  return nullptr;
}

// Compares by shape: two numbers within `near`, two arrays element by element with the same
// tolerance, anything else exactly. With near 0.0001, [1.00005, 2] matches [1, 2], while [1, 2, 0]
// does not because the lengths differ. Numbers inside an object get no tolerance, as objects fall
// through to plain equality.
bool Matches(const nlohmann::json& got, const nlohmann::json& want, double near) {
  if (got.is_number() && want.is_number()) return std::abs(got.get<double>() - want.get<double>()) <= near;
  if (got.is_array() && want.is_array()) {
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i)
      if (!Matches(got[i], want[i], near)) return false;
    return true;
  }
  return got == want;
}

std::vector<Expectation> LoadExpectations(const fs::path& file) {
  std::ifstream in(file);
  const nlohmann::json j = nlohmann::json::parse(in);
  EXPECT_TRUE(j.contains("about") && j["about"].is_string()) << file << ": say what the scenario shows in \"about\"";
  std::vector<Expectation> out;
  for (const auto& e : j.at("expect")) {
    // "frame", "object", "field" and "value" are required, and at() throws without them;
    // "component" and "near" may be left out.
    Expectation x{e.at("frame").get<long long>(), e.at("object").get<std::string>(), e.value("component", ""),
                  e.at("field").get<std::string>(), e.at("value")};
    x.near = e.value("near", x.near);
    out.push_back(std::move(x));
  }
  return out;
}

/// The runner's dump after `frames` frames of the recording.
nlohmann::json DumpAt(const fs::path& recording, long long frames, const test::TempDir& dir) {
  std::ifstream in(recording);
  const nlohmann::json rec = nlohmann::json::parse(in);
  char dt[64];
  // Seventeen significant digits bring a double back unchanged. A shorter text could give the run
  // a slightly different time step, and with it another course than the recording's.
  std::snprintf(dt, sizeof dt, "%.17g", rec["dt"].get<double>());
  const fs::path out = dir.path() / ("dump-" + std::to_string(frames) + ".json");
  const std::string cmd = std::string("BRINDLEHOP_CONTENT='") + test::GameContent().string() + "' '" + BH_PROGRAM +
                          "' --headless --scene '" + rec["scene"].get<std::string>() + "' --frames " +
                          std::to_string(frames) + " --seed " + std::to_string(rec["seed"].get<std::uint64_t>()) +
                          " --dt " + dt + " --screen " + std::to_string(rec["screen"][0].get<int>()) + "x" +
                          std::to_string(rec["screen"][1].get<int>()) + " --input '" + recording.string() +
                          "' --dump '" + out.string() + "' --data-dir '" + (dir.path() / "data").string() +
                          "' 2>/dev/null";
  // The caller dumps several frames using one `dir`, so whatever the previous run saved is
  // removed; each dump starts from the same empty state.
  fs::remove_all(dir.path() / "data");
  const int status = std::system(cmd.c_str());
  EXPECT_EQ(status, 0) << cmd;
  std::ifstream d(out);
  return nlohmann::json::parse(d, nullptr, false);
}

TEST(ReplayFixtures, EveryRecordingShowsWhatItsExpectationsState) {
  const nlohmann::json hashes = Hashes();
  for (auto& [name, hash] : hashes.items()) {
    SCOPED_TRACE(name);
    // Cuts the 12 characters of ".replay.json", so "sandbox.replay.json" leaves "sandbox". The
    // names in hashes.json must therefore end that way.
    const std::string stem = name.substr(0, name.size() - std::string(".replay.json").size());
    const fs::path expectFile = Fixtures() / (stem + ".expect.json");
    ASSERT_TRUE(fs::exists(expectFile)) << name << " has no " << expectFile.filename() << " (docs/replays.md)";
    const std::vector<Expectation> expectations = LoadExpectations(expectFile);
    EXPECT_FALSE(expectations.empty());
    // Grouped by frame so that the program runs once for each distinct frame, however many
    // expectations share it. The pointers refer into `expectations`, which must not change while
    // the map is in use.
    std::map<long long, std::vector<const Expectation*>> byFrame;
    for (const Expectation& e : expectations) byFrame[e.frame].push_back(&e);
    test::TempDir dir;
    for (const auto& [frame, list] : byFrame) {
      const nlohmann::json dump = DumpAt(Fixtures() / name, frame, dir);
      ASSERT_TRUE(dump.is_object()) << "no dump at frame " << frame;
      for (const Expectation* e : list) {
        std::string why;
        const nlohmann::json* got = FieldOf(dump, *e, why);
        const std::string where = "frame " + std::to_string(frame) + " " + e->object + " " + e->component + "." + e->field;
        if (!got) {
          ADD_FAILURE() << where << ": " << why;
          // A missing field fails this expectation only; the rest of the frame's list is still
          // checked and reported.
          continue;
        }
        EXPECT_TRUE(Matches(*got, e->value, e->near)) << where << " is " << got->dump() << ", expected " << e->value.dump();
      }
    }
  }
}
}  // namespace
}  // namespace bh
