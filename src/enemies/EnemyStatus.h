#pragma once
// An enemy's hit points and how the player's rocket reaches them: trigger and solid hits,
// the hit shake, the frozen look during a time stop, the death start and the boss extras.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

class Animator;
class BoxCollider2D;
class EnemyAttack;
class EnemyMove;
class MissionManager;
class PlayerCondition;
class ScoreManager;
class SoundManager;
class Slider;

class EnemyStatus : public Component {
 public:
  int Hp = 10;
  float nowhp = 10.0f;
  Ref<Slider> HpSlider;
  bool Boss = false;
  int hitCount = 0;
  int hpRate = 1;
  bool callDamage = false;  ///< set by the player character on a rocket collision
  int cillation = 10;       ///< frames of hit shake
  Vec2 direction{0, 0};
  int cillcount = 0;
  Vec3 defPos{0, 0, 0};
  Ref<BoxCollider2D> col;
  Ref<BoxCollider2D> bosscol;
  bool isDeath = false;  ///< raised by the end of the death animation
  bool deathStart = false;
  Ref<GameObject> deathEffect;
  int damegeScore = 0;
  int deathScore = 0;
  MaterialRef nomal, stop, death;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnCollisionEnter2D(const Collision2D& c) override;

  /// Starts the hit shake of `cillation` frames along `direction`.
  void DamageEffect();
  /// Whether `other` reaches the hit shape `col` (not only another shape of the enemy's body).
  [[nodiscard]] bool ReachesCol(const Collider2D& other) const;

  static void Reflect(TypeBuilder<EnemyStatus>& b);

 private:
  void Look(PlayerCondition& pc);
  void StartDeath(PlayerCondition& pc);
  void Shake();
  void SetColTrigger(bool trigger);
  void SetColEnabled(bool on);
  /// The registry's stop switch or the death staging holds this enemy.
  [[nodiscard]] bool HeldByStopFlags() const;
  void AddScore(int points);
  [[nodiscard]] bool PassThroughHit(const GameObject& hitter);

  Ref<Animator> anim_;
  Ref<SpriteRenderer> sprite_;
  Ref<EnemyMove> move_;
  Ref<EnemyAttack> attack_;
  Ref<PlayerCondition> pc_;
  Ref<SoundManager> sound_;
  Ref<ScoreManager> score_;
  Ref<MissionManager> mission_;
  Ref<GameObject> lastHitter_;
  long long lastHitFrame_ = -1;
};

}  // namespace bh
