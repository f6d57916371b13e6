#pragma once
// What the audio model tells a sound backend: one-off events (play, one-shot, stop) as they
// happen, and once per frame every voice that sounds with its volume and filter.
#include <string>
#include <vector>

namespace bh {

enum class AudioEventKind { Play, PlayOneShot, Stop };

struct AudioEvent {
  long long frame = 0;
  AudioEventKind kind = AudioEventKind::Play;
  std::string source;  ///< the source's object path
  std::string clip;    ///< resource path; "" for Stop
  float volume = 1.0f; ///< effective volume (source volume × one-shot scale)
  bool loop = false;
};

struct AudioVoiceState {
  std::string source;
  std::string clip;
  float time = 0.0f;  ///< seconds into the clip
  float volume = 1.0f;
  bool oneShot = false;
  bool lowPass = false;
  float cutoffFrequency = 0.0f;  ///< Hz, when lowPass
};

struct AudioFrame {
  long long frame = 0;
  std::vector<AudioVoiceState> voices;
};

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  virtual void OnEvent(const AudioEvent& e) = 0;
  virtual void Mix(const AudioFrame& frame) = 0;
  /// The player's volumes (0..1): music is what loops, effects everything else. They act on
  /// what is heard only; the voices above keep the game's own volumes.
  virtual void SetMixVolumes(float /*music*/, float /*effects*/) {}
};

/// The headless backend: plays nothing, keeps every event and the last frame.
class RecordingAudioBackend : public IAudioBackend {
 public:
  void OnEvent(const AudioEvent& e) override { events_.push_back(e); }
  void Mix(const AudioFrame& frame) override { last_ = frame; }
  void SetMixVolumes(float music, float effects) override {
    music_ = music;
    effects_ = effects;
  }
  [[nodiscard]] float musicVolume() const noexcept { return music_; }
  [[nodiscard]] float effectsVolume() const noexcept { return effects_; }
  [[nodiscard]] const std::vector<AudioEvent>& events() const noexcept { return events_; }
  [[nodiscard]] const AudioFrame& lastFrame() const noexcept { return last_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<AudioEvent> events_;
  AudioFrame last_;
  float music_ = 1.0f, effects_ = 1.0f;
};

}  // namespace bh
