#pragma once
// SDL's game-controller layer for the desktop game: started with SDL's own table of common
// pads plus the player's lines for others, each pad opened when it is plugged in (those
// already plugged in at start arrive as plug-in events too) and closed when pulled out.
// A joystick SDL cannot map is reported with the line the player would add for it.
#include <filesystem>
#include <set>

union SDL_Event;

namespace bh {

class SdlGamepads {
 public:
  /// The file of extra mappings, in SDL's text format (one pad a line), read when present.
  static constexpr const char* MAPPING_FILE = "gamecontrollerdb.txt";

  /// Starts the layer; `mappingFile` may not exist. Logs a warning when SDL cannot start it.
  explicit SdlGamepads(const std::filesystem::path& mappingFile);
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  /// Opens or closes pads on plug events; other events are left alone.
  void HandleEvent(const SDL_Event& e);
  [[nodiscard]] bool started() const noexcept { return started_; }
  /// Pads open now.
  [[nodiscard]] std::size_t open() const noexcept { return open_.size(); }

 private:
  bool started_ = false;
  std::set<int> open_;  // SDL joystick instance ids
};

}  // namespace bh
