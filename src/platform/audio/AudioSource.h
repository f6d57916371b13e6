#pragma once
// A sound source: a clip by resource path, volume, play / play once / stop.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class AudioSource : public Component {
 public:
  AssetRef clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;

  void Play();
  /// Plays a clip once over whatever is playing, at volume × volumeScale.
  void PlayOneShot(const AssetRef& clip, float volumeScale = 1.0f);
  void Stop();
  [[nodiscard]] bool isPlaying() const;
};

/// The music's low-pass filter switch (ducking while aiming).
class AudioLowPassFilter : public Component {
 public:
  float cutoffFrequency = 5000.0f;
};

}  // namespace bh
