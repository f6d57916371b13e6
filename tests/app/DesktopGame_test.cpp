/*
 * Tests the desktop front end at two levels. The first calls the pause, frame time and drawing
 * functions directly on a fixture world; the second starts the built program and judges it by exit
 * code, error text, pictures and dumps. The UI tests use a Probe text as a witness: the pause
 * button's click writes "paused" into it.
 */
#include "app/DesktopGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/SdlPictures.h"
#include "common/TestWorld.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/SdlInputMapper.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/ui/Widgets.h"

namespace bh {
namespace {

// Values up to the cap pass through, 0.75 s and 30 s both become 0.1 s, and zero or a clock that
// ran backwards gives 0.
TEST(DesktopGame, FrameTimeIsTheRealOneCappedWellBelowASecond) {
  struct Case {
    double real;
    float want;
  } cases[] = {{1.0 / 60.0, 1.0f / 60.0f}, {0.05, 0.05f}, {0.75, 0.1f}, {30.0, 0.1f}, {0.0, 0.0f}, {-1.0, 0.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(SimulationFrameTime(c.real), c.want) << c.real;
}

class DesktopUiTest : public test::WorldTest {
 protected:
  // The screen size is set before the scene loads. The pixel and touch positions in these tests
  // hold only for 270 by 480.
  void SetUp() override {
    WorldTest::SetUp();
    MakeWorld();
    world().SetScreenSize(270, 480);
    world().LoadSceneNow("frontend_ui");
  }
};

TEST_F(DesktopUiTest, EscapeClicksThePauseButtonOnlyWhileItIsInteractable) {
  ASSERT_TRUE(PressPauseButton(world()));
  EXPECT_EQ(world().Find("Probe")->GetComponent<Text>()->text, "paused");
  // Cleared so that the text of the first click cannot hide a second one.
  world().Find("Probe")->GetComponent<Text>()->text.clear();
  world().Find("Canvas/PoseButton")->GetComponent<Button>()->interactable = false;
  EXPECT_FALSE(PressPauseButton(world()));
  EXPECT_EQ(world().Find("Probe")->GetComponent<Text>()->text, "");
}

// Covers the ways to pause without clicking: the Escape key, the pad's Start button and the loss
// of window focus.
TEST_F(DesktopUiTest, EscapeStartAndFocusLossPause) {
  Text* probe = world().Find("Probe")->GetComponent<Text>();
  SdlInputMapper input;
  // Without any event there is no pause, so the later results come from the events sent.
  EXPECT_FALSE(PauseOnPauseKey(world(), input));
  EXPECT_EQ(probe->text, "");
  struct Case {
    const char* name;
    SDL_Event event;
  } cases[2]{};
  cases[0].name = "Escape";
  cases[0].event.type = SDL_KEYDOWN;
  cases[0].event.key.keysym.sym = SDLK_ESCAPE;
  // SDL marks auto-repeated key events with a nonzero repeat; zero makes this a fresh press.
  cases[0].event.key.repeat = 0;
  cases[1].name = "Start";
  cases[1].event.type = SDL_CONTROLLERBUTTONDOWN;
  cases[1].event.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  for (const Case& c : cases) {
    probe->text.clear();
    input.HandleEvent(c.event);
    EXPECT_TRUE(PauseOnPauseKey(world(), input)) << c.name;
    EXPECT_EQ(probe->text, "paused") << c.name;
    probe->text.clear();
    // The first call used up the press, so asking again without a new event must neither report
    // nor click.
    EXPECT_FALSE(PauseOnPauseKey(world(), input)) << c.name << ": one press, one pause";
  }

  // Focus lost with the mouse held and the pad pressing: both let go, and the stage pauses.
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  input.HandleEvent(down);
  (void)input.TakeFrameTouches();
  // The Began touch was drained just before this, so the next batch shows only what losing focus
  // added.
  ASSERT_TRUE(PauseForFocusLoss(world(), input));
  EXPECT_EQ(probe->text, "paused");
  const std::vector<Touch> after = input.TakeFrameTouches();
  ASSERT_EQ(after.size(), 1u);
  // The held finger is ended rather than dropped, so whoever saw it begin also sees it end.
  EXPECT_EQ(after[0].phase, TouchPhase::Ended);
  EXPECT_FALSE(input.aiming());
}

// Renders the UI offscreen and samples pixels to compare the enabled, disabled and pressed looks.
TEST_F(DesktopUiTest, ButtonsShowDisabledAndPressedLooksAndLabelsKeepTheirTagColour) {
  test::UseOffscreenVideo();
  WindowOptions wo;
  wo.width = 270;
  wo.height = 480;
  wo.offscreen = true;
  SdlWindow window(wo);
  // Declared after the window it draws to, so it is destroyed first.
  SdlRenderBackend backend(window, &world());
  auto shot = [&](const std::string& name) {
    const std::string file = (data_.path() / name).string();
    // The request must come before Present, which draws the frame that is written to the file.
    backend.RequestScreenshot(file);
    backend.Present(world().GetSubsystem<RenderSystem>()->CurrentDrawList(world()));
    return file;
  };
  // Canvas scale 0.25: the pause button spans x 85..185, y 65..115 from the top.
  test::Picture pic(shot("ui.png"));
  ASSERT_TRUE(pic.ok());
  // Near the button's corner, away from the label, so the button's own colour is read.
  EXPECT_TRUE(test::Near(pic.At(90, 70), 255, 255, 255)) << "enabled button";
  // Counts clearly red pixels instead of testing one, because the exact glyph shapes do not
  // matter.
  EXPECT_GT(pic.Count(85, 65, 185, 115, [](test::Rgba c) { return c.r > 200 && c.g < 80 && c.b < 80; }), 40) << "red label";
  const test::Rgba locked = pic.At(135, 390);
  EXPECT_GT(locked.r, 50);
  EXPECT_LT(locked.r, 150) << "disabled button is dimmed";

  // Touch y counts from the bottom: 390 of 480 is 90 from the top, inside the button's 65..115.
  world().input().SetFrameTouches({Touch{0, TouchPhase::Began, {100, 390}, {0, 0}}});
  test::Picture pressed(shot("pressed.png"));
  const test::Rgba p = pressed.At(90, 70);
  // Between the two bounds the button is darker than its enabled white but lighter than the
  // disabled look allows.
  EXPECT_LT(p.r, 200);
  EXPECT_GT(p.r, 120) << "pressed button darkens";
}

struct ProgramRun {
  int code;
  std::string err;
};
// Runs the program on the fixture content with its data under the test's directory. Standard error
// goes to a file, which the next run in the same directory overwrites.
ProgramRun RunProgram(const std::string& args, const test::TempDir& dir) {
  const std::string err = (dir.path() / "err.txt").string();
  const std::string cmd = "BRINDLEHOP_CONTENT='" + test::FixtureContent().string() + "' '" + BH_PROGRAM + "' " + args +
                          " --data-dir '" + (dir.path() / "data").string() + "' 2>'" + err + "' >/dev/null";
  const int status = std::system(cmd.c_str());
  std::ifstream in(err);
  std::stringstream ss;
  ss << in.rdbuf();
  // A run ended by a signal gives -1, which no test expects, so a crash cannot pass as a usage
  // error.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
}

TEST(DesktopProgram, ScreenshotRendersTheRequestedFrameWithoutADisplay) {
  test::TempDir dir;
  const std::string early = (dir.path() / "early.png").string(), last = (dir.path() / "last.png").string();
  // Without --at-frame the picture is of the last frame, number 39 of 0..39.
  auto r = RunProgram("--scene frontend_view --frames 40 --screen 270x480 --screenshot '" + last + "'", dir);
  ASSERT_EQ(r.code, 0) << r.err;
  r = RunProgram("--scene frontend_view --frames 40 --screen 270x480 --at-frame 0 --screenshot '" + early + "'", dir);
  ASSERT_EQ(r.code, 0) << r.err;
  test::Picture a(early), b(last);
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(b.width(), 270);
  EXPECT_EQ(b.height(), 480);
  auto blue = [](test::Rgba c) { return test::Near(c, 0x39, 0xc4, 0xff); };
  double ya = 0, yb = 0, x = 0;
  // Requiring some matching pixels first keeps the height comparison from passing on untouched
  // zeros. The x result is not compared.
  ASSERT_GT(a.Count(0, 0, 270, 480, blue, &x, &ya), 0);
  ASSERT_GT(b.Count(0, 0, 270, 480, blue, &x, &yb), 0);
  // The player climbs 3 units/s: 39 frames later it is 1.95 units (78 px) higher.
  EXPECT_NEAR(ya - yb, 78.0, 3.0);

  // Taking a picture does not change the run: its dump is the headless one.
  const std::string shotDump = (dir.path() / "shot.json").string(), plainDump = (dir.path() / "plain.json").string();
  ASSERT_EQ(RunProgram("--scene frontend_view --frames 40 --screen 270x480 --dump '" + shotDump + "' --screenshot '" + last + "'", dir).code, 0);
  // Scene, frame count and screen size must equal those of the picture run, as the dumps are
  // compared byte for byte.
  ASSERT_EQ(RunProgram("--headless --scene frontend_view --frames 40 --screen 270x480 --dump '" + plainDump + "'", dir).code, 0);
  std::ifstream a1(shotDump), b1(plainDump);
  std::stringstream sa, sb;
  sa << a1.rdbuf();
  sb << b1.rdbuf();
  // Two missing dumps would also compare equal, so one is checked for content first.
  EXPECT_FALSE(sa.str().empty());
  EXPECT_EQ(sa.str(), sb.str());
}

TEST_F(DesktopUiTest, StageChooserListsTheContentScenesInOrder) {
  const auto scenes = ListContentScenes(world());
  // The order is checked apart from the names, so new fixture scenes do not break the test.
  EXPECT_TRUE(std::is_sorted(scenes.begin(), scenes.end()));
  EXPECT_NE(std::find(scenes.begin(), scenes.end(), "frontend_view"), scenes.end());
  EXPECT_NE(std::find(scenes.begin(), scenes.end(), "frontend_ui"), scenes.end());
}

// A measured window run (--stats --frames N) plays a touch script instead of the mouse, so a
// stage can be timed while it is played: the run's recording holds the script's touches.
TEST(DesktopProgram, MeasuredRunPlaysATouchScript) {
  // Set up before the program starts, because a --stats run opens a window even under test.
  test::UseOffscreenVideo();
  test::TempDir dir;
  const std::string script = (dir.path() / "touch.json").string(), replay = (dir.path() / "run.json").string();
  std::ofstream(script) << R"([{"frame": 3, "touches": [{"id": 0, "phase": "began", "x": 100, "y": 200}]},
                               {"frame": 5, "touches": [{"id": 0, "phase": "ended", "x": 100, "y": 200}]}])";
  // Eight frames, 0 to 7, leave room for both script events, at frames 3 and 5.
  const auto r = RunProgram("--scene frontend_view --screen 270x480 --stats --frames 8 --input '" + script + "' --record '" + replay + "'", dir);
  ASSERT_EQ(r.code, 0) << r.err;
  std::ifstream in(replay);
  const auto run = nlohmann::json::parse(in);
  std::vector<std::string> phases;
  for (const auto& entry : run.at("input"))
    for (const auto& t : entry.value("touches", nlohmann::json::array()))
      if (t.at("x") == 100 && t.at("y") == 200 && t.at("phase") != "stationary") phases.push_back(std::to_string(entry.at("frame").get<int>()) + " " + t.at("phase").get<std::string>());
  // Stationary touches were filtered out, so the frames between press and release add nothing, and
  // a shifted or doubled event would show up.
  EXPECT_EQ(phases, (std::vector<std::string>{"3 began", "5 ended"}));
}

TEST(DesktopProgram, BadOptionsAreUsageErrors) {
  test::TempDir dir;
  const std::string png = "'" + (dir.path() / "x.png").string() + "'";
  // Each case breaks one rule. In the first, five frames are numbered 0 to 4, so frame 5 is
  // already past the end.
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {"--scene frontend_view --frames 5 --at-frame 5 --screenshot " + png, "past the last frame"},
      {"--frames 5 --screenshot " + png, "--screenshot needs --scene"},
      {"--scene frontend_view --at-frame 2", "--at-frame needs --screenshot"},
      {"--scene frontend_view --input x.json", "--input is for --headless or --screenshot"},
      {"--scene frontend_view --bogus 1", "unknown option --bogus"},
      {"--dev --scene frontend_view", "--dev chooses the scene"},
      {"--headless --app --scene frontend_view", "--app starts at the title scene"},
  };
  for (const auto& c : cases) {
    auto r = RunProgram(c.args, dir);
    // Code 2 is the usage error; the message is checked too, so that a case cannot pass because of
    // another bad option.
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
  }
  // The refused commands that named this picture must stop before writing it.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));
}

}  // namespace
}  // namespace bh
