/*
 * Looks up the AudioSource on each call and plays the given path on it at the component's volume;
 * without a source it logs a warning and plays nothing.
 */
#include "bosses/BossSoundCue.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace bh {

void BossSoundCue::PlaySound(std::string resourcePath) {
  AudioSource* s = GetComponent<AudioSource>();
  if (!s) {
    Log::Warning("BossSoundCue on \"" + gameObject().Path() + "\": no AudioSource for \"" + resourcePath + "\"");
    return;
  }
  AssetRef clip;
  clip.path = std::move(resourcePath);
  s->PlayOneShot(clip, volume);
}

}  // namespace bh
