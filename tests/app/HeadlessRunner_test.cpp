// The runner is a contract for tools and acceptance checks: run the real program.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/DumpQuery.h"
#include "common/TestWorld.h"

namespace bh::test {

namespace {
// What one run left behind: code is the exit code, or -1 when the shell itself did not exit
// normally, and out and err hold the full text of stdout and stderr.
struct Result {
  int code;
  std::string out;
  std::string err;
};

// These scenes live apart from FixtureContent() because that folder has to validate without a
// problem.
std::filesystem::path Broken() { return std::filesystem::path(BH_TEST_DIR) / "fixtures" / "broken"; }

// Runs the program through a shell and waits for its end. args goes into the command as it stands,
// so callers quote their own paths, and a quoted path must hold no single quote. Runs given the
// same dir share its data folder and overwrite stderr.txt.
Result RunProgram(const std::string& args, const TempDir& dir, const std::filesystem::path& content = FixtureContent()) {
  const std::string errFile = (dir.path() / "stderr.txt").string();
  const std::string cmd = std::string("BRINDLEHOP_CONTENT='") + content.string() + "' '" + BH_PROGRAM + "' " +
                          args + " --data-dir '" + (dir.path() / "data").string() + "' 2>'" + errFile + "'";
  Result r{0, {}, {}};
  // popen gives one pipe, which carries stdout; stderr goes through the file so that the two can
  // be checked apart.
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  // The loop above reads to the end first, because a child still writing would meet a closed pipe
  // here. pclose also waits for the child, so stderr.txt is complete when it is read below.
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream e(errFile);
  std::stringstream ss;
  ss << e.rdbuf();
  r.err = ss.str();
  return r;
}

// Replaces the whole file. The unnamed stream closes at the end of the statement, so the text is
// written out before a following RunProgram starts the child.
void Write(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p) << text;
}
}  // namespace

TEST(HeadlessRunner, SameSeedSameInputSameDumpAndRecordingReplays) {
  TempDir dir;
  const auto input = dir.path() / "in.json";
  Write(input, R"([{"frame": 2, "touches": [{"id": 0, "phase": "began", "x": 100, "y": 200}]},
                   {"frame": 5, "touches": [{"id": 0, "phase": "moved", "x": 150, "y": 260}]},
                   {"frame": 9, "touches": [{"id": 0, "phase": "ended", "x": 150, "y": 260}]}])");
  const std::string base = "--headless --scene counting --frames 90 --seed 5 --input '" + input.string() + "'";
  Result a = RunProgram(base + " --record '" + (dir.path() / "rec.json").string() + "'", dir);
  ASSERT_EQ(a.code, 0) << a.err;
  Result b = RunProgram(base, dir);
  EXPECT_EQ(a.out, b.out);
  Result c = RunProgram("--headless --scene counting --frames 90 --seed 5 --input '" + (dir.path() / "rec.json").string() + "'", dir);
  EXPECT_EQ(a.out, c.out) << "a recording fed back gives the same dump";
  Result d = RunProgram("--headless --scene counting --frames 90 --seed 6", dir);
  EXPECT_NE(a.out, d.out) << "the seed reaches the game";

  auto dump = nlohmann::json::parse(a.out);
  EXPECT_EQ(dump["frame"], 90);
  auto& objs = SceneOf(dump, "counting")["objects"];
  ASSERT_GE(objs.size(), 2u);
  EXPECT_EQ(objs[0]["path"], "Root");
  EXPECT_EQ(objs[1]["path"], "Root/Mover");
  EXPECT_EQ(objs[1]["components"][0]["type"], "DemoMover");
  // 90 frames lasting 1.5 s means a step of 1/60 s when --dt is not given; the tolerance takes up
  // the float error summed over the steps.
  EXPECT_NEAR(objs[1]["position"][0].get<double>(), 1.5, 1e-4) << "1 unit/s for 1.5 s";
}

// The table matches part of each message, with a JSON path for a wrong value and line and column
// for text that does not parse, so rewording a message or reformatting a broken scene can fail a
// case.
TEST(HeadlessRunner, ProblemsExitWithCodeTwoAndNameTheFileAndPlace) {
  TempDir dir;
  Write(dir.path() / "bad-input.json", R"([{"frame": 1, "touches": [{"id": 0, "phase": "pressed", "x": 1, "y": 2}]}])");
  // 1e400 is well-formed JSON but lies above the largest double, about 1.8e308, so it has to be
  // refused while parsing rather than become infinity.
  Write(dir.path() / "huge.json", R"([{"frame": 1, "touches": [{"id": 0, "phase": "began", "x": 1e400, "y": 2}]}])");
  struct Case {
    std::string args;
    std::string expect;  // part of the one error line
  } cases[] = {
      {"--scene no-such-scene", "unknown scene"},
      {"--scene broken/syntax", "line 3, column"},
      {"--scene broken/unknown-type", "/objects/0/components/0/type: unknown component type \"NoSuchThing\""},
      {"--scene broken/unknown-field", "/objects/0/children/0/components/0/fields/speeed: unknown field"},
      {"--scene broken/dangling-ref", "reference \"Root/Nobody\" does not resolve"},
      {"--scene broken/bad-template", "unknown template \"missing/thing\""},
      {"--scene counting --input '" + (dir.path() / "bad-input.json").string() + "'", "/0/touches/0/phase"},
      {"--scene counting --frames -3", "--frames expects"},
      {"--scene broken/number-overflow", "line 3, column 83: number out of range"},
      {"--scene broken/too-deep", "line 2, column 150: nested deeper than 128 levels"},
      {"--scene counting --input '" + (dir.path() / "huge.json").string() + "'", "huge.json: line 1, column 60: number out of range"},
      {"--scene counting --input /dev/zero", "/dev/zero: /: not a regular file"},
      {"--scene counting --input '" + dir.path().string() + "'", "is a directory"},
      {"--scene counting --dt inf", "--dt expects a finite number"},
      {"--scene counting --dt nan", "--dt expects a finite number"},
      {"--scene '" + dir.path().string() + "/\xff.json' --record '" + (dir.path() / "r.json").string() + "'", "is not UTF-8 text"},
  };
  for (const Case& c : cases) {
    // Resolve fixture scenes by path so that names with a folder work.
    std::string args = c.args;
    // "--scene broken/" has 15 characters, so "--scene broken/syntax" leaves "syntax" and becomes
    // the quoted path of syntax.json under Broken().
    if (args.starts_with("--scene broken/"))
      args = "--scene '" + (Broken() / (args.substr(15) + ".json")).string() + "'";
    // The fixed --frames 3 comes after the case's own arguments, so the "--frames -3" case needs
    // the bad value refused even though a good one follows it.
    Result r = RunProgram("--headless " + args + " --frames 3", dir);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_TRUE(r.out.empty()) << c.args << ": no partial dump";
    EXPECT_NE(r.err.find(c.expect), std::string::npos) << c.args << " said: " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": one line: " << r.err;
  }
}

TEST(HeadlessRunner, ReplayReproducesTheRunAndVerifiesItsHash) {
  TempDir dir;
  const auto input = dir.path() / "in.json";
  Write(input, R"([{"frame": 1, "touches": [{"id": 3, "phase": "began", "x": 10, "y": 20}]}])");
  const auto rec = (dir.path() / "run.replay.json").string();
  Result a = RunProgram("--headless --scene counting --frames 40 --seed 9 --dt 0.02 --input '" + input.string() +
                            "' --record '" + rec + "'",
                        dir);
  ASSERT_EQ(a.code, 0) << a.err;
  auto replay = nlohmann::json::parse(std::ifstream(rec));
  EXPECT_EQ(replay["seed"], 9);
  EXPECT_EQ(replay["frames"], 40);
  EXPECT_EQ(replay["scene"], "counting");
  EXPECT_EQ(replay["contentVersion"].get<std::string>().size(), 32u);
  // The finger goes down on frame 1 and never lifts, so frames 1 to 39 have an entry and frame 0
  // has none: 40 - 1 = 39.
  EXPECT_EQ(replay["input"].size(), 40u - 1) << "the held touch is recorded on every frame after it began";

  Result r1 = RunProgram("replay '" + rec + "'", dir);
  Result r2 = RunProgram("replay '" + rec + "'", dir);
  ASSERT_EQ(r1.code, 0) << r1.err;
  const std::string hash = nlohmann::json::parse(r1.out)["hash"];
  EXPECT_EQ(hash.size(), 32u);
  EXPECT_EQ(r1.out, r2.out);
  EXPECT_EQ(RunProgram("replay '" + rec + "' --verify " + hash, dir).code, 0);
  // Exit code 1 means the replay ran but ended in another state; code 2, as at the end of this
  // test, means the file could not be used.
  Result wrong = RunProgram("replay '" + rec + "' --verify 00000000000000000000000000000000", dir);
  EXPECT_EQ(wrong.code, 1);
  EXPECT_NE(wrong.err.find("differs"), std::string::npos);

  // The seed alone is altered, so a changed hash shows that the replay takes it from the file and
  // that it affects the hashed state.
  replay["seed"] = 10;
  Write(rec, replay.dump());
  Result other = RunProgram("replay '" + rec + "'", dir);
  EXPECT_NE(nlohmann::json::parse(other.out)["hash"], hash);
  Write(rec, "{\"format\": \"something else\"}");
  EXPECT_EQ(RunProgram("replay '" + rec + "'", dir).code, 2);
}

TEST(HeadlessRunner, EveryReplayFieldIsCheckedWithTheFileAndPlace) {
  TempDir dir;
  const auto rec = (dir.path() / "run.replay.json").string();
  ASSERT_EQ(RunProgram("--headless --scene counting --frames 3 --record '" + rec + "'", dir).code, 0);
  const auto good = nlohmann::json::parse(std::ifstream(rec));
  // As doubles 1e300 and 1e-60 are both finite and above 0, but in a float the first overflows and
  // the second rounds to 0. Likewise 1e10 does not fit a 32-bit int.
  struct Case {
    const char* pointer;
    nlohmann::json value;
    std::string expect;
  } cases[] = {
      {"/format", 7, "/format: not a replay file"},
      {"/format", nullptr, "/format: not a replay file"},
      {"/version", "1", "/version: expected version 1"},
      {"/scene", 3, "/scene: expected a scene name"},
      {"/seed", -1, "/seed: expected a seed"},
      {"/dt", 1e300, "/dt: expected a finite number of seconds > 0"},
      {"/dt", 1e-60, "/dt: expected a finite number of seconds > 0"},
      {"/dt", "0.1", "/dt: expected a finite number of seconds > 0"},
      {"/frames", 1.5, "/frames: expected a frame count"},
      {"/screen", {1080, 0}, "/screen: expected [width, height]"},
      {"/screen", {1e12, 10}, "/screen: expected [width, height]"},
      {"/input", nlohmann::json::parse(R"([{"frame": 0, "touches": []}, {"frame": 1, "touches": [{"id": 0, "phase": 3, "x": 0, "y": 0}]}])"),
       "/input/1/touches/0/phase: expected began"},
      {"/input", nlohmann::json::parse(R"([{"frame": 0, "touches": [{"id": 1e10, "phase": "began", "x": 0, "y": 0}]}])"),
       "/input/0/touches/0/id: expected a finger id"},
      {"/input", nlohmann::json::parse(R"([{"frame": 0, "touches": [{"id": 0, "phase": "began", "x": 1e300, "y": 0}]}])"),
       "/input/0/touches/0/x: expected a number of pixels"},
  };
  for (const Case& c : cases) {
    // Each case starts from the untouched recording, so the field it sets is the one thing wrong
    // and no earlier case can cause the message.
    nlohmann::json bad = good;
    bad[nlohmann::json::json_pointer(c.pointer)] = c.value;
    Write(rec, bad.dump());
    Result r = RunProgram("replay '" + rec + "'", dir);
    EXPECT_EQ(r.code, 2) << c.pointer << " " << c.value;
    EXPECT_NE(r.err.find(rec + ": " + c.expect), std::string::npos) << c.pointer << " said: " << r.err;
  }
  EXPECT_NE(RunProgram("replay /dev/zero", dir).err.find("not a regular file"), std::string::npos);
  // Written as raw text because a double cannot hold -1e309; the number fails in the parser,
  // before the absent fields could be reported.
  Write(rec, "{\"format\": \"brindlehop-replay\", \"dt\": -1e309}");
  EXPECT_NE(RunProgram("replay '" + rec + "'", dir).err.find("number out of range"), std::string::npos);
}

// stdout is the popen pipe here, so the dump has to be written into something that already exists
// and is not a regular file.
TEST(HeadlessRunner, DumpToAStreamOrPipeWritesIntoIt) {
  TempDir dir;
  Result r = RunProgram("--headless --scene counting --frames 2 --dump /dev/stdout", dir);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out, nullptr, false)["frame"], 2) << "printed through the link to the pipe";
}

// No option gives a chapter or stage, so 3 and 7 have to come from the name "stage-3-7". The
// manager is looked up in the dump's DontDestroyOnLoad scene, not in the stage's own objects.
TEST(HeadlessRunner, DirectRunPlaysTheChapterAndStageTheSceneNames) {
  TempDir dir;
  Result r = RunProgram("--headless --scene stage-3-7 --frames 2", dir);
  ASSERT_EQ(r.code, 0) << r.err;
  const auto dump = nlohmann::json::parse(r.out);
  const nlohmann::json* status = ObjectAt(SceneOf(dump, "DontDestroyOnLoad"), "MainStatusManager");
  ASSERT_NE(status, nullptr);
  const auto& fields = (*status)["components"][0]["fields"];
  EXPECT_EQ(fields["chapter"], 3);
  EXPECT_EQ(fields["stage"], 7);
}

TEST(HeadlessRunner, ValidateContentReportsEveryBrokenFile) {
  TempDir dir;
  Result ok = RunProgram("--validate-content", dir);
  EXPECT_EQ(ok.code, 0) << ok.err;

  // A content folder with every broken scene beside the good ones.
  const auto content = dir.path() / "content";
  std::filesystem::copy(FixtureContent(), content, std::filesystem::copy_options::recursive);
  int broken = 0;
  for (auto& f : std::filesystem::directory_iterator(Broken())) {
    std::filesystem::copy_file(f.path(), content / "scenes" / f.path().filename());
    ++broken;
  }
  Result bad = RunProgram("--validate-content", dir, content);
  EXPECT_EQ(bad.code, 2);
  for (auto& f : std::filesystem::directory_iterator(Broken()))
    EXPECT_NE(bad.err.find("scenes/" + f.path().filename().string()), std::string::npos) << bad.err;
  // The total has to equal the number of files, so each file in the broken folder must yield
  // exactly one problem; a new fixture with two would fail here.
  EXPECT_NE(bad.err.find(std::to_string(broken) + " problem(s)"), std::string::npos) << bad.err;
}

}  // namespace bh::test
