#pragma once
// The desktop sound backend through SDL2_mixer: effects and looping music on mixer channels,
// per-voice volume, and the low-pass switch as a real one-pole filter on the channel. With no
// audio device the game goes on silently.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/render/GeneratedAssets.h"

struct Mix_Chunk;

namespace bh {

class SdlAudioBackend : public IAudioBackend {
 public:
  static constexpr int CHANNELS = 32;
  static constexpr int RATE = 44100;

  explicit SdlAudioBackend(GeneratedAssets assets = GeneratedAssets(GeneratedAssets::DefaultRoot()));
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void OnEvent(const AudioEvent& e) override;
  void Mix(const AudioFrame& frame) override;
  void SetMixVolumes(float music, float effects) override;

  /// False when no device could be opened (everything is then silently ignored).
  [[nodiscard]] bool open() const noexcept { return open_; }
  /// Halts or resumes everything (the window lost or regained focus).
  void SetPaused(bool paused);
  /// 0..1, multiplies every voice.
  void SetMasterVolume(float v) noexcept { master_ = v; }
  /// Mixer channel playing a source's clip; -1 for none.
  [[nodiscard]] int ChannelOf(const std::string& source) const;
  [[nodiscard]] bool ChannelLowPass(int channel) const;

  /// One-pole low-pass over interleaved 16-bit samples; `state` holds one value per channel
  /// across calls.
  static void ApplyLowPass(std::int16_t* samples, int frames, int channels, float cutoffHz, int rate, float* state) noexcept;

 private:
  struct ChannelFilter {
    std::atomic<bool> on{false};
    std::atomic<float> cutoff{0.0f};
    float state[2] = {0, 0};
  };
  static void FilterEffect(int channel, void* stream, int len, void* udata);
  Mix_Chunk* Chunk(const std::string& clip);

  GeneratedAssets assets_;
  bool open_ = false;
  int channelsOut_ = 2;
  float master_ = 1.0f;
  float music_ = 1.0f, effects_ = 1.0f;
  std::array<bool, CHANNELS> channelMusic_{};
  [[nodiscard]] float GroupVolume(int channel) const noexcept;
  std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
  std::map<std::string, int, std::less<>> sourceChannel_;
  std::array<ChannelFilter, CHANNELS> filters_;
};

}  // namespace bh
