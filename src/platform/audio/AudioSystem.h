#pragma once
// Clips by resource path (measured once), playback clocks of the sources, and the backend.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Subsystem.h"

namespace bh {

struct AudioClipInfo {
  std::string path;
  std::string file;  ///< resolved file; "" when the clip could not be loaded
  float length = 0.0f;  ///< seconds
  int sampleRate = 0;
  int channels = 0;
  [[nodiscard]] bool loaded() const noexcept { return !file.empty(); }
};

class AudioSystem : public Subsystem {
 public:
  AudioSystem();
  /// A clip by resource path ("sound/jump" finds sound/jump.wav); an unloadable clip is
  /// logged once and comes back with `loaded()` false.
  const AudioClipInfo& Clip(World& world, const std::string& path);
  void SetBackend(std::shared_ptr<IAudioBackend> backend);
  [[nodiscard]] IAudioBackend& backend() const noexcept { return *backend_; }

  void OnEndOfFrame(World& world) override;

 private:
  std::shared_ptr<IAudioBackend> backend_;
  std::map<std::string, AudioClipInfo, std::less<>> clips_;
};

/// Registers the audio component types.
void RegisterAudioComponents();

}  // namespace bh
