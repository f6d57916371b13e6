#pragma once
// The wolf's leap: on seeing the player ahead (ground blocks the view) it jumps at it, holds
// its chase for 0.5 s and then watches again. Held during a time stop.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class Animator;
class AudioSource;
class PlayerCondition;
class Rigidbody2D;
class SpriteRenderer;
class TrackingPlayer;

class WolfBite : public Component {
 public:
  static constexpr float maxBiteStopTime = 0.5f;  ///< seconds of recovery after a leap
  Ref<AudioSource> m_attackAudioSource;
  int searchMask = 0;
  int groundLayerNum = 8;
  int playerLayerNum = 9;
  float viewLength = 7.0f;
  Vec2 biteVelo{30, 10};  ///< leap velocity, x along the facing
  bool startBite = false;
  float biteStopTime = 0.0f;

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<WolfBite>& b);

 private:
  void Leap(float facing);
  Ref<SpriteRenderer> sprite_;
  Ref<Rigidbody2D> body_;
  Ref<Animator> anim_;
  Ref<TrackingPlayer> tracking_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
