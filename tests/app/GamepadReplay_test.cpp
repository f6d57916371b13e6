// A launch played on a game controller records and replays as the same touches as the
// mouse: the run's end state is the one of the equivalent touch script.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "app/DesktopGame.h"
#include "app/HeadlessRunner.h"
#include "app/Replay.h"
#include "common/TestWorld.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/sdl/SdlInputMapper.h"
#include "player/PlayerCondition.h"

namespace bh::test {
namespace {

SDL_Event Axis(Uint8 axis, float v) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = static_cast<Sint16>(v * 32767.0f);
  return e;
}
SDL_Event Button(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  return e;
}

struct Played {
  std::string hash;
  nlohmann::json input;
  bool launched = false;
};

Played Play(const TempDir& dir, const std::string& name, const std::function<void(RunOptions&)>& input) {
  RunOptions o;
  o.scene = "sandbox";
  o.frames = 160;
  o.dumpFile = "";
  o.dataDir = dir.path() / name;
  o.recordFile = (dir.path() / (name + ".replay.json")).string();
  Played r;
  o.afterFrame = [&](World& w, long long) {
    if (GameObject* gm = w.Find("GameManager")) r.launched = r.launched || gm->GetComponent<PlayerCondition>()->isRocket;
  };
  o.atEnd = [&](World& w) { r.hash = StateHash(w); };
  input(o);
  EXPECT_EQ(RunHeadless(o), 0);
  r.input = nlohmann::json::parse(std::ifstream(o.recordFile))["input"];
  return r;
}

TEST(GamepadReplay, AStickLaunchAndATapReplayAsTheirTouches) {
  TempDir dir;
  ::setenv("BRINDLEHOP_CONTENT", GameContent().c_str(), 1);
  // Pulled down-right to 0.6 of the reach, let go (the stick springs back), then A held
  // for a while in flight.
  const std::map<long long, std::vector<SDL_Event>> pad = {
      {30, {Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.3f), Axis(SDL_CONTROLLER_AXIS_LEFTY, 0.3f)}},
      {33, {Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.6f), Axis(SDL_CONTROLLER_AXIS_LEFTY, 0.6f)}},
      {40, {Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f), Axis(SDL_CONTROLLER_AXIS_LEFTY, 0.0f)}},
      {70, {Button(SDL_CONTROLLERBUTTONDOWN)}},
      {150, {Button(SDL_CONTROLLERBUTTONUP)}},
  };
  std::optional<KnobTarget> seen;
  SdlInputMapper mapper;
  const Played gamepad = Play(dir, "pad", [&](RunOptions& o) {
    o.touchSource = [&](World& w, long long frame) {
      if (auto it = pad.find(frame); it != pad.end())
        for (const SDL_Event& e : it->second) mapper.HandleEvent(e);
      const std::optional<KnobTarget> knob = FindKnob(w);
      if (knob && !seen) seen = knob;
      return mapper.TakeFrameTouches(knob ? &*knob : nullptr);
    };
  });
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->centre, Vec2(540, 400));
  EXPECT_FLOAT_EQ(seen->reach, 180.0f);

  const std::string touches = R"([
    {"frame": 30, "touches": [{"id": 0, "phase": "began", "x": 540, "y": 400}]},
    {"frame": 31, "touches": [{"id": 0, "phase": "moved", "x": 594, "y": 346}]},
    {"frame": 33, "touches": [{"id": 0, "phase": "moved", "x": 648, "y": 292}]},
    {"frame": 40, "touches": [{"id": 0, "phase": "ended", "x": 648, "y": 292}]},
    {"frame": 41, "touches": []},
    {"frame": 70, "touches": [{"id": 0, "phase": "began", "x": 540, "y": 400}]},
    {"frame": 150, "touches": [{"id": 0, "phase": "ended", "x": 540, "y": 400}]},
    {"frame": 151, "touches": []}])";
  const Played mouse = Play(dir, "touches", [&](RunOptions& o) { o.inputJson = nlohmann::json::parse(touches); });
  const Played still = Play(dir, "still", [](RunOptions&) {});
  ::unsetenv("BRINDLEHOP_CONTENT");

  EXPECT_TRUE(gamepad.launched) << "the stick pull launched the player";
  EXPECT_EQ(gamepad.input, mouse.input);
  EXPECT_EQ(gamepad.hash, mouse.hash);
  EXPECT_NE(gamepad.hash, still.hash);
}

}  // namespace
}  // namespace bh::test
