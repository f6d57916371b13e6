#pragma once
// A sound source: a clip by resource path, volume, play / play once / stop.
#include <vector>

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
  /// True while the clip or a one-shot still sounds.
  [[nodiscard]] bool isPlaying() const;
  /// Seconds into the main clip.
  [[nodiscard]] float time() const noexcept { return playing_ ? time_ : 0.0f; }

  /// Moves playback on by `dt` seconds; clips that ran out stop (the audio subsystem calls it).
  void Advance(float dt);
  struct Voice {
    AssetRef clip;
    float length = 0.0f;  ///< seconds
    float time = 0.0f;
    float volumeScale = 1.0f;
  };
  [[nodiscard]] const std::vector<Voice>& oneShots() const noexcept { return oneShots_; }

  static void Reflect(TypeBuilder<AudioSource>& b);
  void OnEnable() override;
  void OnDisable() override;
  void DumpExtra(nlohmann::json& out) const override;

 private:
  bool playing_ = false;
  float time_ = 0.0f;
  float length_ = 0.0f;
  std::vector<Voice> oneShots_;
};

/// The music's low-pass filter switch (ducking while aiming).
class AudioLowPassFilter : public Component {
 public:
  float cutoffFrequency = 5000.0f;  ///< Hz; the filter is on while the component is enabled

  static void Reflect(TypeBuilder<AudioLowPassFilter>& b);
};

}  // namespace bh
