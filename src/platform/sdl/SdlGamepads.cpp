/*
 * Keeps the set of open game controllers in step with SDL's plug events. The constructor starts
 * the subsystem and then adds the extra mappings, so they are known before HandleEvent tests a
 * device. Both HandleEvent and the destructor work from the instance ids in open_. When the start
 * failed, started_ stays false and both leave SDL's subsystem alone.
 */
#include "platform/sdl/SdlGamepads.h"

#include <SDL.h>

#include <string>
#include <system_error>

#include "platform/core/Log.h"

namespace bh {

SdlGamepads::SdlGamepads(const std::filesystem::path& mappingFile) {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) {
    Log::Warning(std::string("no game controllers: ") + SDL_GetError());
    return;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(mappingFile, ec)) return;
  const int added = SDL_GameControllerAddMappingsFromFile(mappingFile.string().c_str());
  if (added < 0) Log::Warning("game controllers: cannot read " + mappingFile.string() + ": " + SDL_GetError());
  else Log::Info("game controllers: " + std::to_string(added) + " mappings from " + mappingFile.string());
}

SdlGamepads::~SdlGamepads() {
  // Closed before the quit below, while SDL can still find them by id.
  for (int id : open_)
    if (SDL_GameController* c = SDL_GameControllerFromInstanceID(id)) SDL_GameControllerClose(c);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::HandleEvent(const SDL_Event& e) {
  if (!started_) return;
  switch (e.type) {
    case SDL_JOYDEVICEADDED:
    case SDL_CONTROLLERDEVICEADDED: {
      // Both name the device index. A joystick is a pad when some mapping fits it, the ones
      // read after it was announced included (SDL then sends no controller event of its own).
      const int index = e.type == SDL_JOYDEVICEADDED ? e.jdevice.which : e.cdevice.which;
      if (!SDL_IsGameController(index)) {
        // The warning is left to the joystick event, so a device named by both is not reported
        // twice.
        if (e.type != SDL_JOYDEVICEADDED) break;
        // Without the name's checksum (bytes 2 and 3), as mapping lines carry it.
        SDL_JoystickGUID id = SDL_JoystickGetDeviceGUID(index);
        id.data[2] = id.data[3] = 0;
        char guid[33];
        SDL_JoystickGetGUIDString(id, guid, sizeof guid);
        const char* name = SDL_JoystickNameForIndex(index);
        Log::Warning(std::string("game controllers: no mapping for \"") + (name ? name : "?") + "\" (" + guid +
                     "); add its line to " + MAPPING_FILE + " in the data directory");
        break;
      }
      const int id = SDL_JoystickGetDeviceInstanceID(index);
      // A mapped pad can be announced by both events; the second stops here, as the instance id,
      // unlike the index, stays with the plugged-in device.
      if (open_.contains(id)) break;
      if (SDL_GameController* c = SDL_GameControllerOpen(index)) {
        open_.insert(id);
        const char* name = SDL_GameControllerName(c);
        Log::Info(std::string("game controller: ") + (name ? name : "?"));
      } else {
        Log::Warning(std::string("game controller: cannot open: ") + SDL_GetError());
      }
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      // On removal `which` is already the instance id, not an index.
      if (open_.erase(e.cdevice.which) > 0)
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(c);
      break;
    default: break;
  }
}

}  // namespace bh
