/*
 * Keeps a playback clock for an effect: Play restarts it from zero, Stop freezes it where it is,
 * and Advance moves it while playing.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

namespace bh {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& b) {
  b.Field("duration", &ParticleSystem::duration)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("texture", &ParticleSystem::texture);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  time_ = 0.0f;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Advance(float dt) {
  // Written as !(dt > 0) so that a NaN step is rejected too.
  if (!playing_ || !(dt > 0.0f)) return;
  time_ += dt;
  if (time_ < duration) return;
  // With duration 1, a time of 2.25 wraps to 0.25, so a long step may skip whole cycles. A zero
  // duration stops instead, as fmod by zero gives NaN.
  if (loop && duration > 0.0f) time_ = std::fmod(time_, duration);
  else playing_ = false;
}

void ParticleSystem::DumpExtra(nlohmann::json& out) const {
  out["particles"] = {{"playing", playing_}, {"time", FloatJson(time_)}};
}

}  // namespace bh
