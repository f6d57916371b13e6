/*
 * Turns audio events into SDL2_mixer calls and keeps playing voices in step with each frame's mix
 * state. OnEvent gets a clip through Chunk, starts it on a free channel and, for Play, records the
 * source in sourceChannel_. Mix looks the channel up there to set its volume and low-pass values,
 * then drops entries whose clip has ended. FilterEffect is called on the mixer's audio thread,
 * which is why the values it shares with Mix are atomic. Without a device open_ stays false, and
 * events, mixing and pausing return at once.
 */
#include "platform/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace bh {

namespace {
// Clamped before scaling, so a product above 1 is capped: 0.5 gives 64 of 128, and 1.7 gives 128.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

SdlAudioBackend::SdlAudioBackend(GeneratedAssets assets) : assets_(std::move(assets)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no sound system (") + SDL_GetError() + "); playing silently");
    return;
  }
  if (Mix_OpenAudio(RATE, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warning(std::string("audio: no audio device (") + Mix_GetError() + "); playing silently");
    // Undone here because the destructor returns early while open_ is false.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  int freq = 0, chans = 0;
  Uint16 fmt = 0;
  Mix_QuerySpec(&freq, &fmt, &chans);
  channelsOut_ = chans;
  Mix_AllocateChannels(CHANNELS);
  for (int c = 0; c < CHANNELS; ++c) Mix_RegisterEffect(c, &SdlAudioBackend::FilterEffect, nullptr, &filters_[static_cast<std::size_t>(c)]);
  open_ = true;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (!open_) return;
  // The order matters: playback stops first, chunks are freed while the mixer is still open, and
  // the subsystem is quit last.
  Mix_HaltChannel(-1);
  for (int c = 0; c < CHANNELS; ++c) Mix_UnregisterAllEffects(c);
  for (auto& [k, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::Chunk(const std::string& clip) {
  if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  // A clip with no file stays null and is cached the same way, without a warning.
  if (auto file = assets_.Find(clip)) {
    chunk = Mix_LoadWAV(file->string().c_str());
    if (!chunk) Log::Warning("audio: cannot load " + file->string() + ": " + Mix_GetError());
  }
  chunks_.emplace(clip, chunk);  // a failure is remembered so it is logged once
  return chunk;
}

void SdlAudioBackend::OnEvent(const AudioEvent& e) {
  if (!open_) return;
  if (e.kind == AudioEventKind::Stop) {
    if (auto it = sourceChannel_.find(e.source); it != sourceChannel_.end()) {
      Mix_HaltChannel(it->second);
      sourceChannel_.erase(it);
    }
    return;
  }
  Mix_Chunk* chunk = Chunk(e.clip);
  if (!chunk) return;
  if (e.kind == AudioEventKind::Play) {
    // A source plays one clip at a time: Play restarts it.
    if (auto it = sourceChannel_.find(e.source); it != sourceChannel_.end()) Mix_HaltChannel(it->second);
  }
  const int ch = Mix_PlayChannel(-1, chunk, e.loop ? -1 : 0);
  if (ch < 0) {
    Log::Warning("audio: no free channel for " + e.clip);
    return;
  }
  // Must be set before GroupVolume reads it below: a looping Play counts as music, the rest as
  // effects.
  channelMusic_[static_cast<std::size_t>(ch)] = e.kind == AudioEventKind::Play && e.loop;
  Mix_Volume(ch, MixVolume(e.volume * master_ * GroupVolume(ch)));
  // The channel may still carry the flag of its previous voice; Mix sets it again for a voice that
  // wants it.
  filters_[static_cast<std::size_t>(ch)].on = false;
  if (e.kind == AudioEventKind::Play) sourceChannel_[e.source] = ch;
}

void SdlAudioBackend::Mix(const AudioFrame& frame) {
  if (!open_) return;
  for (const AudioVoiceState& v : frame.voices) {
    // A one-shot's source may also have a Play clip on record, whose channel would then take the
    // one-shot's volume.
    if (v.oneShot) continue;
    auto it = sourceChannel_.find(v.source);
    if (it == sourceChannel_.end()) continue;
    const int ch = it->second;
    Mix_Volume(ch, MixVolume(v.volume * master_ * GroupVolume(ch)));
    auto& f = filters_[static_cast<std::size_t>(ch)];
    // The cutoff is stored first, so an audio thread that finds the filter newly switched on
    // already reads this value.
    f.cutoff = v.cutoffFrequency;
    f.on = v.lowPass && v.cutoffFrequency > 0.0f;
  }
  // Forget channels whose clip ended, so a later Stop does not cut someone else's sound.
  for (auto it = sourceChannel_.begin(); it != sourceChannel_.end();)
    it = Mix_Playing(it->second) ? std::next(it) : sourceChannel_.erase(it);
}

void SdlAudioBackend::SetMixVolumes(float music, float effects) {
  music_ = music;
  effects_ = effects;
}

float SdlAudioBackend::GroupVolume(int channel) const noexcept {
  return channelMusic_[static_cast<std::size_t>(channel)] ? music_ : effects_;
}

void SdlAudioBackend::SetPaused(bool paused) {
  if (!open_) return;
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

// The answer can name a clip that ended since the last Mix, because ended entries are dropped
// there.
int SdlAudioBackend::ChannelOf(const std::string& source) const {
  auto it = sourceChannel_.find(source);
  return it == sourceChannel_.end() ? -1 : it->second;
}

bool SdlAudioBackend::ChannelLowPass(int channel) const {
  return channel >= 0 && channel < CHANNELS && filters_[static_cast<std::size_t>(channel)].on;
}

void SdlAudioBackend::ApplyLowPass(std::int16_t* samples, int frames, int channels, float cutoffHz, int rate, float* state) noexcept {
  if (cutoffHz <= 0.0f || rate <= 0) return;
  // Share of the gap to the input closed per sample: 1000 Hz at 44100 gives about 0.133, so from a
  // zero state a sample of 1000 comes out as 133.
  const float a = 1.0f - std::exp(-2.0f * 3.14159265f * cutoffHz / static_cast<float>(rate));
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) {
      std::int16_t& s = samples[i * channels + c];
      state[c] += a * (static_cast<float>(s) - state[c]);
      s = static_cast<std::int16_t>(std::lround(std::clamp(state[c], -32768.0f, 32767.0f)));
    }
}

void SdlAudioBackend::FilterEffect(int, void* stream, int len, void* udata) {
  auto* f = static_cast<ChannelFilter*>(udata);
  if (!f->on) {
    // Clearing the history lets the filter start from silence next time instead of from an old
    // sample.
    f->state[0] = f->state[1] = 0.0f;
    return;
  }
  int freq = RATE, chans = 2;
  Uint16 fmt = 0;
  Mix_QuerySpec(&freq, &fmt, &chans);
  // The state has two slots and the arithmetic is 16-bit, so other layouts pass through
  // unfiltered.
  if (fmt != AUDIO_S16SYS || chans < 1 || chans > 2) return;
  // len is in bytes: 4096 bytes of 16-bit stereo are 1024 frames.
  const int frames = len / static_cast<int>(sizeof(std::int16_t)) / chans;
  ApplyLowPass(static_cast<std::int16_t*>(stream), frames, chans, f->cutoff, freq, f->state);
}

}  // namespace bh
