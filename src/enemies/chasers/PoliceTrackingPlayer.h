#pragma once
// A police member's look-out: on seeing the player it calls the whole group to chase; once
// its own chase is over it can raise the alarm again. Held during a time stop.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class CallPoliceController;
class PlayerCondition;
class TrackingPlayer;

class PoliceTrackingPlayer : public Component {
 public:
  int searchMask = 0;
  int groundLayerNum = 8;
  int playerLayerNum = 9;
  Vec2 viewVec{1, 0};
  float viewLength = 10.0f;
  bool callPolice = false;
  Ref<CallPoliceController> callPoliceController;

  void Start() override;
  void Update() override;
  void SetCallPoliceController(CallPoliceController* c);
  void SetCallPolice(bool c) { callPolice = c; }

  static void Reflect(TypeBuilder<PoliceTrackingPlayer>& b);

 private:
  Ref<TrackingPlayer> tracking_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
