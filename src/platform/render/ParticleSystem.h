#pragma once
// A particle effect as the game sees it: playing or not, its duration and start size. The
// drawing backend decides what the particles look like; no particle is simulated here.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class ParticleSystem : public Component {
 public:
  float duration = 1.0f;   ///< seconds of one emission cycle
  float startSize = 1.0f;  ///< world units
  bool loop = false;
  bool playOnAwake = true;
  AssetRef texture;

  void Play();
  void Stop();
  [[nodiscard]] bool isPlaying() const noexcept { return playing_; }
  /// Seconds into the current cycle.
  [[nodiscard]] float time() const noexcept { return time_; }
  /// Advances playback by `dt` game seconds; a non-looping effect stops after its duration.
  void Advance(float dt);

  static void Reflect(TypeBuilder<ParticleSystem>& b);
  void OnEnable() override;
  void DumpExtra(nlohmann::json& out) const override;

 private:
  bool playing_ = false;
  float time_ = 0.0f;
};

}  // namespace bh
