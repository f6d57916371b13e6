/*
 * Starts, times and stops the sounds of one source and reports the changes to the audio backend.
 * Play and PlayOneShot look the clip up through the world's AudioSystem to learn its length, set
 * up a clock and then emit an event. Advance moves the clocks on and drops what has run out
 * without emitting anything, so a Stop event comes from Stop alone. Without a world or an
 * AudioSystem nothing starts.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bh {

namespace {
const AudioClipInfo* FindClip(Component& c, const AssetRef& clip) {
  if (clip.empty() || !c.gameObject().hasWorld()) return nullptr;
  AudioSystem* sys = c.world().GetSubsystem<AudioSystem>();
  if (!sys) return nullptr;
  const AudioClipInfo& info = sys->Clip(c.world(), clip.path);
  return info.loaded() ? &info : nullptr;
}
void Emit(Component& c, AudioEventKind kind, const std::string& clip, float volume, bool loop) {
  if (!c.gameObject().hasWorld()) return;
  if (AudioSystem* sys = c.world().GetSubsystem<AudioSystem>())
    sys->backend().OnEvent(AudioEvent{c.world().time().frameCount, kind, c.gameObject().Path(), clip, volume, loop});
}
}  // namespace

void AudioSource::Reflect(TypeBuilder<AudioSource>& b) {
  b.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

void AudioLowPassFilter::Reflect(TypeBuilder<AudioLowPassFilter>& b) {
  b.Field("cutoffFrequency", &AudioLowPassFilter::cutoffFrequency);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  if (isPlaying()) Stop();
}

void AudioSource::Play() {
  if (clip.empty()) {
    Log::Warning("AudioSource on \"" + gameObject().Path() + "\": Play without a clip");
    return;
  }
  const AudioClipInfo* info = FindClip(*this, clip);
  if (!info) return;  // already logged by the clip library
  playing_ = true;
  time_ = 0.0f;
  length_ = info->length;
  Emit(*this, AudioEventKind::Play, clip.path, volume, loop);
}

void AudioSource::PlayOneShot(const AssetRef& shot, float volumeScale) {
  if (shot.empty()) {
    Log::Warning("AudioSource on \"" + gameObject().Path() + "\": PlayOneShot without a clip");
    return;
  }
  const AudioClipInfo* info = FindClip(*this, shot);
  if (!info) return;
  // Stores the scale, not the product, so a later change of volume still reaches a sounding
  // one-shot. The event carries the product of this moment: 0.5 * 0.8 = 0.4.
  oneShots_.push_back(Voice{shot, info->length, 0.0f, volumeScale});
  Emit(*this, AudioEventKind::PlayOneShot, shot.path, volume * volumeScale, false);
}

void AudioSource::Stop() {
  // Read before the state is cleared; afterwards it would be false and no Stop event would go out.
  const bool was = isPlaying();
  playing_ = false;
  time_ = 0.0f;
  oneShots_.clear();
  if (was) Emit(*this, AudioEventKind::Stop, "", volume, false);
}

bool AudioSource::isPlaying() const { return playing_ || !oneShots_.empty(); }

void AudioSource::Advance(float dt) {
  if (!(dt > 0.0f)) return;
  if (playing_) {
    time_ += dt;
    if (time_ >= length_) {
      // Keeps the overshoot so a loop stays in step: with length 2.0, a time of 2.3 goes on from
      // 0.3. The length test keeps fmod from dividing by zero, which would give NaN.
      if (loop && length_ > 0.0f) time_ = std::fmod(time_, length_);
      else playing_ = false;
    }
  }
  for (auto& v : oneShots_) v.time += dt;
  std::erase_if(oneShots_, [](const Voice& v) { return v.time >= v.length; });
}

void AudioSource::DumpExtra(nlohmann::json& out) const {
  out["audio"] = {{"playing", playing_}, {"time", FloatJson(time())}, {"oneShots", oneShots_.size()}};
}

}  // namespace bh
