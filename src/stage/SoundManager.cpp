/*
 * Plays the stage's sound effects through one audio source on this object and controls the music
 * on its first child. Start caches the components; Update then follows the run state, muffling and
 * lowering the music while the player aims or flies, and playing a sound when the rocket becomes
 * ready. The named sound methods go through Play, which loads a clip and volume into the source
 * before triggering it.
 */
#include "stage/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "player/PlayerCondition.h"
#include "stage/StageContext.h"

namespace bh {

namespace {
constexpr float DUCKED_MUSIC_VOLUME = 0.6f;
}

void SoundManager::Bind() {
  se_.Reset(GetComponent<AudioSource>());
  // The music source and its low-pass filter must sit on child 0; without that child both
  // references stay unset.
  if (GameObject* music = gameObject().GetChild(0)) {
    bgm_.Reset(music->GetComponent<AudioSource>());
    filter_.Reset(music->GetComponent<AudioLowPassFilter>());
  }
  pc_.Reset(GetComponent<PlayerCondition>());
}

void SoundManager::Start() {
  Bind();
  // Music starts unfiltered; Update turns the filter on only when the run state calls for it.
  if (AudioLowPassFilter* f = filter_.get()) f->SetEnabled(false);
}

void SoundManager::Update() {
  PlayerCondition* pc = pc_.get();
  if (!pc) return;
  // Filter and volume are written every frame from this one value, so a music volume set elsewhere
  // is overwritten while a run state exists.
  const bool ducked = pc->IsAimOrFly();
  if (AudioLowPassFilter* f = filter_.get()) f->SetEnabled(ducked);
  if (AudioSource* m = bgm_.get()) m->volume = ducked ? DUCKED_MUSIC_VOLUME : 1.0f;
  // Compares with last frame's value to catch the change to ready: false, true, true plays the
  // sound once. The copy below must come after this test, or the change would never be seen.
  if (pc->isRocketReady && !isRocketReady) TimeStopStart();
  isRocketReady = pc->isRocketReady;
}

// Falls back to a direct lookup, so effects can also play before Start has cached the source.
AudioSource* SoundManager::effectSource() const { return se_.get() ? se_.get() : GetComponent<AudioSource>(); }
AudioSource* SoundManager::musicSource() const {
  // Same fallback as for effects, which lets StopMusic work before Start.
  if (bgm_.get()) return bgm_.get();
  GameObject* music = gameObject().GetChild(0);
  return music ? music->GetComponent<AudioSource>() : nullptr;
}
AudioLowPassFilter* SoundManager::filter() const { return filter_.get(); }

void SoundManager::Play(const AssetRef& clip, float volume) {
  AudioSource* s = effectSource();
  if (!s) return;
  // The clip is stored on the source because PlaySoundEffect plays whatever the source holds;
  // calling that method alone repeats the last clip at its last volume.
  s->clip = clip;
  s->volume = volume;
  PlaySoundEffect();
}

void SoundManager::PlaySoundEffect() {
  // One-shot playback lets a new effect overlap one that is still sounding.
  if (AudioSource* s = effectSource()) s->PlayOneShot(s->clip);
}

void SoundManager::StopMusic() {
  if (AudioSource* m = musicSource()) m->Stop();
}

void SoundManager::Hit() { Play(hitEffectSound, 1.0f); }
void SoundManager::Jump() { Play(jumpSound, 1.0f); }
void SoundManager::Landing() { Play(landingSound, 1.0f); }
void SoundManager::RocketStart() { Play(rocketStartSound, 1.0f); }
void SoundManager::TimeStopStart() { Play(timeStopStartSound, 1.0f); }
void SoundManager::PlayerDamage() { Play(playerDamageSound, 1.0f); }
void SoundManager::EnemyDestroy() { Play(enemyDestroySound, 1.0f); }
void SoundManager::ArriveGoal() {
  Play(arriveGoalSound, 1.0f);
  // Stops only the child's music source; the goal sound is on this object's own source and plays
  // on.
  StopMusic();
}
void SoundManager::PlayerDead() {
  Play(playerDeadSound, 0.8f);
  StopMusic();
}
void SoundManager::ItemPickup() { Play(itemPickupSound, 0.8f); }
// Quieter than the other effects, at 0.5 against 0.8 or 1.0.
void SoundManager::CoinPickup() { Play(coinPickupSound, 0.5f); }
void SoundManager::TimeUp() { Play(timeUpSound, 0.8f); }

void SoundManager::Reflect(TypeBuilder<SoundManager>& b) {
  b.Field("jumpSound", &SoundManager::jumpSound)
      .Field("landingSound", &SoundManager::landingSound)
      .Field("rocketStartSound", &SoundManager::rocketStartSound)
      .Field("timeStopStartSound", &SoundManager::timeStopStartSound)
      .Field("playerDamageSound", &SoundManager::playerDamageSound)
      .Field("enemyDestroySound", &SoundManager::enemyDestroySound)
      .Field("arriveGoalSound", &SoundManager::arriveGoalSound)
      .Field("playerDeadSound", &SoundManager::playerDeadSound)
      .Field("itemPickupSound", &SoundManager::itemPickupSound)
      .Field("coinPickupSound", &SoundManager::coinPickupSound)
      .Field("timeUpSound", &SoundManager::timeUpSound)
      .Field("hitEffectSound", &SoundManager::hitEffectSound)
      .Field("isRocketReady", &SoundManager::isRocketReady)
      .Operation("Hit", &SoundManager::Hit)
      .Operation("Jump", &SoundManager::Jump)
      .Operation("Landing", &SoundManager::Landing)
      .Operation("RocketStart", &SoundManager::RocketStart)
      .Operation("TimeStopStart", &SoundManager::TimeStopStart)
      .Operation("PlayerDamage", &SoundManager::PlayerDamage)
      .Operation("EnemyDestroy", &SoundManager::EnemyDestroy)
      .Operation("ArriveGoal", &SoundManager::ArriveGoal)
      .Operation("PlayerDead", &SoundManager::PlayerDead)
      .Operation("ItemPickup", &SoundManager::ItemPickup)
      .Operation("CoinPickup", &SoundManager::CoinPickup)
      .Operation("TimeUp", &SoundManager::TimeUp)
      .Operation("PlaySoundEffect", &SoundManager::PlaySoundEffect);
}

}  // namespace bh
