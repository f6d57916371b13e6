#pragma once
// Two doctors (the controller's children 0 and 1) stand talking, facing each other, until
// one of them sees the player or is hit; then both chase, for good.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class PlayerCondition;

class DoctorTalkController : public Component {
 public:
  int searchMask = 0;
  int groundLayerNum = 8;
  int playerLayerNum = 9;
  std::array<Ref<GameObject>, 2> doctorInstance;
  float viewLength = 10.0f;
  Vec3 doctorPosOffset{1.5f, 0, 0};
  bool talkEnd = false;

  void Start() override;
  void Update() override;
  void SetDoctorInstance();
  /// True when the doctor sees the player.
  bool FindPlayer(int enemyNum);
  /// Ends the talk; the argument is not used.
  void TalkStop(float unused);

  static void Reflect(TypeBuilder<DoctorTalkController>& b);

 private:
  [[nodiscard]] bool Hit(int enemyNum) const;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
