#pragma once
// The zapper drone: at each end stop of its patrol leg it plays its zap animation, whose cues
// lower its body box (`SetOffsetDown`), switch the zap shape (child 0) on, then raise the
// body and switch the zap off again (`SetOffsetOrigin`). One zap per leg end.
#include "enemies/shooters/EnemyAttackKind.h"

namespace bh {

class BoxCollider2D;

class DroneZapperAttack : public EnemyAttackKind {
 public:
  Ref<BoxCollider2D> bodyCollider;    ///< its own body box
  Ref<BoxCollider2D> attackCollider;  ///< the zap shape: the box of child 0
  Vec2 originOffset{0, 0.5f};
  Vec2 downOffset{0, -1};
  float lateAttackTime = 0.5f;  ///< seconds from lowering to the zap
  float lateAnimeTime = 0.5f;   ///< seconds from raising to moving on
  bool onAttack = false;        ///< this leg end's zap has begun

  void Start() override;
  void Update() override;
  /// Cue of the zap animation: lower the body, stand, and zap 0.5 s later.
  void SetOffsetDown();
  /// Cue of the zap animation: raise the body, zap off, and move on 0.5 s later.
  void SetOffsetOrigin();

  static void Reflect(TypeBuilder<DroneZapperAttack>& b);

 private:
  Sequence ZapOn();
  Sequence MoveOn();
  void SetZap(bool on);
};

}  // namespace bh
