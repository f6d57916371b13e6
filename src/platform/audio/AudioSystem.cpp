/*
 * Measures and caches clips, and once per frame moves the enabled sources on and hands the backend
 * a list of what sounds. Sources call Clip for a length and send their events straight to
 * backend(); OnEndOfFrame later advances the same sources and builds the voices from their new
 * clocks. A recording backend is in place from construction, so events have a receiver before
 * SetBackend is called.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/GeneratedAssets.h"
#include "platform/services/DeviceSettings.h"

namespace bh {

namespace {
// Reads the header and data size of a WAV file through SDL (no audio device needed).
bool MeasureWav(const std::string& file, AudioClipInfo& info, std::string& error) {
  SDL_AudioSpec wav;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  // The 1 has SDL close the file handle itself, on failure too. The samples are freed right after,
  // since only the format and the byte count are needed.
  if (!SDL_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1, &wav, &buf, &len)) {
    error = SDL_GetError();
    return false;
  }
  SDL_FreeWAV(buf);
  const int bytesPerFrame = (SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
  if (bytesPerFrame <= 0 || wav.freq <= 0) {
    error = "no samples";
    return false;
  }
  info.sampleRate = wav.freq;
  info.channels = wav.channels;
  // Whole frames over the rate: 16-bit stereo takes 4 bytes per frame, so 176400 bytes at 44100 Hz
  // are 44100 frames, or 1 second. The integer division drops an incomplete last frame.
  info.length = static_cast<float>(static_cast<double>(len / static_cast<Uint32>(bytesPerFrame)) / wav.freq);
  return true;
}
}  // namespace

AudioSystem::AudioSystem() : backend_(std::make_shared<RecordingAudioBackend>()) {}

void AudioSystem::SetBackend(std::shared_ptr<IAudioBackend> backend) {
  // A null backend is ignored and the current one stays, because backend() dereferences the
  // pointer without a test.
  if (backend) backend_ = std::move(backend);
}

const AudioClipInfo& AudioSystem::Clip(World& world, const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  AudioClipInfo info;
  info.path = path;
  std::filesystem::path file = world.content().FindResource(path, ".wav");
  // The game's own sounds are generated at build time, outside the content folder: under
  // sound/NAME, and under the resource paths the sound descriptions give (SE/...).
  if (file.empty() && !path.empty() && path.find("..") == std::string::npos && path.front() != '/') {
    std::error_code ec;
    const std::filesystem::path generated = GeneratedAssets::DefaultRoot() / (path + ".wav");
    if (std::filesystem::is_regular_file(generated, ec)) file = generated;
  }
  if (file.empty()) {
    Log::Error("audio clip \"" + path + "\" not found under the content folder or the generated sounds");
  } else if (file.extension() != ".wav") {
    Log::Error("audio clip \"" + path + "\": only .wav clips can be loaded");
  } else {
    std::string error;
    if (MeasureWav(file.string(), info, error)) info.file = file.string();
    else Log::Error("audio clip \"" + path + "\" cannot be read: " + error);
  }
  // Failed clips are stored too, with an empty file, so asking again neither searches the disk nor
  // logs. The returned reference stays good as more clips are added, since std::map doesn't move
  // its elements.
  return clips_.emplace(path, std::move(info)).first->second;
}

void AudioSystem::OnEndOfFrame(World& world) {
  const float dt = world.time().unscaledDeltaTime;
  std::vector<Ref<AudioSource>> live;
  for (AudioSource* s : world.ComponentsOf<AudioSource>()) live.emplace_back(s);
  AudioFrame frame;
  frame.frame = world.time().frameCount;
  for (auto& s : live) {
    if (!s.valid() || !s->isActiveAndEnabled()) continue;
    s->Advance(dt);
    const AudioLowPassFilter* f = s->gameObject().GetComponent<AudioLowPassFilter>();
    const bool lowPass = f && f->enabled();
    const std::string who = s->gameObject().Path();
    auto voice = [&](const std::string& clip, float t, float vol, bool oneShot) {
      frame.voices.push_back(AudioVoiceState{who, clip, t, vol, oneShot, lowPass, lowPass ? f->cutoffFrequency : 0.0f});
    };
    // isPlaying() is also true when just a one-shot sounds; time() is 0 while the main clip is
    // stopped, so the second test keeps it out of the frame.
    if (s->isPlaying() && s->time() > 0.0f) voice(s->clip.path, s->time(), s->volume, false);
    for (auto& v : s->oneShots()) voice(v.clip.path, v.time, s->volume * v.volumeScale, true);
  }
  if (const DeviceSettings* settings = SettingsOf(world))
    backend_->SetMixVolumes(settings->Value(DeviceSettings::MUSIC_VOLUME), settings->Value(DeviceSettings::EFFECTS_VOLUME));
  backend_->Mix(frame);
}

void RegisterAudioComponents() {
  TypeRegistry::Get().Add<AudioSource>("AudioSource");
  TypeRegistry::Get().Add<AudioLowPassFilter>("AudioLowPassFilter");
}

}  // namespace bh
