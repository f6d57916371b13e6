#pragma once
// A chaser that walks back to its post once it has lost the player: at most maxTrackingTime
// seconds, stopping within one physics step's travel of the post.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class EnemyMove;
class PlayerCondition;
class Rigidbody2D;
class TrackingPlayer;

class SoldierBackPost : public Component {
 public:
  Vec3 postPos{0, 0, 0};
  float trackingSpeed = 10.0f;
  float trackingTime = 0.0f;
  float maxTrackingTime = 10.0f;  ///< seconds of walking back at most
  bool isBackPost = false;
  bool trackingStart = false;

  void Start() override;
  void Update() override;
  void BackCheck();
  void BackPost();
  /// Ends the walk back at once.
  void BackPostEnd();

  static void Reflect(TypeBuilder<SoldierBackPost>& b);

 private:
  Ref<Rigidbody2D> body_;
  Ref<EnemyMove> move_;
  Ref<TrackingPlayer> tracking_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
