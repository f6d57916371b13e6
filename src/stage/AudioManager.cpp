/*
 * Plays `jumpSound` once at full volume through the object's AudioSource, and does nothing when
 * there is none.
 */
#include "stage/AudioManager.h"

#include "platform/audio/AudioSource.h"

namespace bh {

void AudioManager::Jump() {
  AudioSource* s = GetComponent<AudioSource>();
  if (!s) return;
  s->clip = jumpSound;
  s->volume = 1.0f;
  s->PlayOneShot(s->clip);
}

void AudioManager::Reflect(TypeBuilder<AudioManager>& b) {
  b.Field("jumpSound", &AudioManager::jumpSound).Operation("Jump", &AudioManager::Jump);
}

}  // namespace bh
