/*
 * Plays an AudioSource's clip on request, taking the source on the same object unless one is
 * already assigned.
 */
#include "enemies/chasers/Squawker.h"

#include "platform/audio/AudioSource.h"

namespace bh {

void Squawker::Start() {
  if (!sources) sources.Reset(GetComponent<AudioSource>());
}

void Squawker::Say() {
  if (AudioSource* s = sources.get()) s->PlayOneShot(s->clip);
}

void Squawker::Reflect(TypeBuilder<Squawker>& b) {
  b.Field("sources", &Squawker::sources).Operation("Say", &Squawker::Say);
}

}  // namespace bh
