#pragma once
// The fliers' swoop: on seeing the player ahead the flier dives at it, suspending its patrol,
// and the patrol resumes a moment later. The eagle dives diagonally and climbs back to its
// height; the raven darts straight ahead. Held during a time stop and by the attack switch.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class Animator;
class AudioSource;
class EnemyAttack;
class EnemyMove;
class PlayerCondition;
class Rigidbody2D;

class SwoopAttack : public Component {
 public:
  Ref<AudioSource> m_attackAudioSource;
  int searchMask = 0;
  int groundLayerNum = 8;
  int playerLayerNum = 9;
  float viewLength = 7.0f;
  Vec2 assaultVelo{30, -20};
  bool startAssault = false;
  float assaultStopTime = 0.0f;

  void Start() override;
  void Update() override;
  /// Looks ahead; true when the player is seen.
  bool FindPlayer();
  /// Dives along `direction` (+1 right, -1 left).
  void AssaultAttack(float direction);
  /// Ends the swoop: the patrol resumes.
  virtual void BiteReset();

  template <class B>
  static void ReflectSwoop(B& b) {
    b.Field("m_attackAudioSource", &SwoopAttack::m_attackAudioSource)
        .Field("searchMask", &SwoopAttack::searchMask)
        .Field("groundLayerNum", &SwoopAttack::groundLayerNum)
        .Field("playerLayerNum", &SwoopAttack::playerLayerNum)
        .Field("viewLength", &SwoopAttack::viewLength)
        .Field("assaultVelo", &SwoopAttack::assaultVelo)
        .Field("startAssault", &SwoopAttack::startAssault)
        .Field("assaultStopTime", &SwoopAttack::assaultStopTime)
        .Operation("AssaultAttack", &SwoopAttack::AssaultAttack)
        .Operation("BiteReset", &SwoopAttack::BiteReset);
  }

 protected:
  /// Seconds a swoop lasts.
  [[nodiscard]] virtual float MaxAssaultStopTime() const = 0;
  /// The look ray's vertical part (the eagle looks down ahead).
  [[nodiscard]] virtual float LookY() const = 0;
  /// Sets the swoop's velocity.
  virtual void Dive(Rigidbody2D& rb, float direction) = 0;
  /// Before the swoop step (the eagle's climb back).
  virtual void PreStep() {}

  Ref<Rigidbody2D> body_;
  Ref<EnemyMove> move_;

 private:
  Ref<Animator> anim_;
  Ref<EnemyAttack> attack_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
