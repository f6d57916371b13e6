// A pad SDL's own table does not know: reported with what to add, and playable once its
// line is in the data directory's mapping file.
#include "platform/sdl/SdlGamepads.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>

#include "common/LogCapture.h"
#include "common/TestWorld.h"
#include "platform/sdl/SdlInputMapper.h"

namespace bh::test {
namespace {

TEST(SdlGamepads, AnUnknownPadPlaysOnceItsMappingIsInTheDataDirectory) {
  struct Case {
    const char* name;
    bool mappingLine;
  };
  for (const Case c : {Case{"no mapping", false}, Case{"its line in the file", true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // A plain joystick of two axes and four buttons, its press button the third.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_JoystickGUID id = SDL_JoystickGetDeviceGUID(index);
    id.data[2] = id.data[3] = 0;  // a mapping line names the pad without its name's checksum
    char guid[33];
    SDL_JoystickGetGUIDString(id, guid, sizeof guid);
    if (c.mappingLine)
      std::ofstream(dir.path() / SdlGamepads::MAPPING_FILE) << "# a player's own pads\n"
                                                            << guid << ",Odd stick,a:b2,leftx:a0,lefty:a1,platform:Linux,\n";
    LogCapture log;
    {
      SdlGamepads pads(dir.path() / SdlGamepads::MAPPING_FILE);
      SdlInputMapper mapper;
      auto pump = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
          pads.HandleEvent(e);
          mapper.HandleEvent(e);
        }
      };
      pump();
      EXPECT_EQ(pads.open(), c.mappingLine ? 1u : 0u);
      const std::string unmapped = std::string("game controllers: no mapping for \"Virtual Joystick\" (") + guid +
                                   "); add its line to gamecontrollerdb.txt in the data directory";
      EXPECT_EQ(log.Has(LogLevel::Warning, unmapped), !c.mappingLine);
      SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
      if (!j) j = SDL_JoystickOpen(index);
      ASSERT_NE(j, nullptr);
      SDL_JoystickSetVirtualButton(j, 2, 1);
      pump();
      EXPECT_EQ(mapper.aimControls().padPress, c.mappingLine) << "its third button is the pad's A";
      if (!c.mappingLine) SDL_JoystickClose(j);
    }
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
}

}  // namespace
}  // namespace bh::test
