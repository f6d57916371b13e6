#pragma once
// The stage's sound-effect player on "GameManager": twelve clips played once over each
// other, and the music on child 0 ducked behind a low-pass filter while the player aims
// or flies.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class AudioLowPassFilter;
class AudioSource;
class PlayerCondition;

class SoundManager : public Component {
 public:
  AssetRef jumpSound, landingSound, rocketStartSound, timeStopStartSound, playerDamageSound, enemyDestroySound,
      arriveGoalSound, playerDeadSound, itemPickupSound, coinPickupSound, timeUpSound, hitEffectSound;
  bool isRocketReady = false;  ///< last frame's aiming state

  void Start() override;
  void Update() override;

  void Hit();
  void Jump();
  void Landing();
  void RocketStart();
  void TimeStopStart();
  void PlayerDamage();
  void EnemyDestroy();
  void ArriveGoal();  ///< also stops the music
  void PlayerDead();  ///< also stops the music
  void ItemPickup();
  void CoinPickup();
  void TimeUp();
  /// Plays the effect source's current clip once.
  void PlaySoundEffect();

  [[nodiscard]] AudioSource* effectSource() const;
  [[nodiscard]] AudioSource* musicSource() const;
  [[nodiscard]] AudioLowPassFilter* filter() const;

  static void Reflect(TypeBuilder<SoundManager>& b);

 private:
  void Play(const AssetRef& clip, float volume);
  void StopMusic();
  void Bind();

  Ref<AudioSource> se_, bgm_;
  Ref<AudioLowPassFilter> filter_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
