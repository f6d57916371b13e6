// A launch played on a game controller, driven through SDL's own controller layer and event
// pump, records and replays as the same touches as the mouse: the run's end state is the one
// of the equivalent touch script.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>

#include "app/DesktopGame.h"
#include "app/HeadlessRunner.h"
#include "app/Replay.h"
#include "common/TestWorld.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlInputMapper.h"
#include "player/PlayerCondition.h"

namespace bh::test {
namespace {

// A pad as SDL's game-controller layer sees one: a virtual joystick of the standard layout
// (stick axes 0/1, A button 0), plugged in and out through SDL itself.
int AttachPad() {
  SDL_VirtualJoystickDesc d{};
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  d.naxes = SDL_CONTROLLER_AXIS_MAX;
  d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  d.name = "Test pad";
  const int index = SDL_JoystickAttachVirtualEx(&d);
  EXPECT_GE(index, 0) << SDL_GetError();
  return SDL_JoystickGetDeviceInstanceID(index);
}
void Detach(int id) {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}
SDL_Joystick* Pad(int id) {
  SDL_Joystick* j = SDL_JoystickFromInstanceID(id);
  EXPECT_NE(j, nullptr) << "the pad was opened when it was plugged in";
  return j;
}
void Stick(int id, float x, float y) {
  if (SDL_Joystick* j = Pad(id)) {
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767.0f));
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y * 32767.0f));
  }
}
void ButtonA(int id, bool down) {
  if (SDL_Joystick* j = Pad(id)) SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, down ? 1 : 0);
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

TEST(GamepadReplay, APadThroughSdlReplaysAsItsTouches) {
  TempDir dir;
  ::setenv("BRINDLEHOP_CONTENT", GameContent().c_str(), 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  // One pad is there when the game starts; a second is plugged in mid-run, pulled down-right
  // to 0.6 of the reach and pulled out mid-pull (the finger lets go where the pull was: a
  // launch); then the first pad's A is held for a while in flight.
  const int first = AttachPad();
  int second = -1;
  const std::map<long long, std::function<void()>> pad = {
      {20, [&] { second = AttachPad(); }},
      {30, [&] { Stick(second, 0.3f, 0.3f); }},
      {33, [&] { Stick(second, 0.6f, 0.6f); }},
      {40, [&] { Detach(second); }},
      {70, [&] { ButtonA(first, true); }},
      {150, [&] { ButtonA(first, false); }},
  };
  std::optional<KnobTarget> seen;
  std::size_t padsOpen = 0, padsAtStart = 0;
  Played gamepad;
  {
    SdlGamepads pads(dir.path() / SdlGamepads::MAPPING_FILE);
    ASSERT_TRUE(pads.started());
    SdlInputMapper mapper;
    gamepad = Play(dir, "pad", [&](RunOptions& o) {
      o.touchSource = [&](World& w, long long frame) {
        if (auto it = pad.find(frame); it != pad.end()) it->second();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
          pads.HandleEvent(e);
          mapper.HandleEvent(e);
        }
        if (frame == 0) padsAtStart = pads.open();
        if (frame == 35) padsOpen = pads.open();
        const std::optional<KnobTarget> knob = FindKnob(w);
        if (knob && !seen) seen = knob;
        return mapper.TakeFrameTouches(knob ? &*knob : nullptr);
      };
    });
    EXPECT_EQ(padsAtStart, 1u) << "the pad plugged in before the start is opened";
    EXPECT_EQ(padsOpen, 2u) << "the pad plugged in mid-run is opened";
    EXPECT_EQ(pads.open(), 1u) << "the pad pulled out is closed";
  }
  Detach(first);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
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
