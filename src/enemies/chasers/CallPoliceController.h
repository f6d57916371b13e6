#pragma once
// A group of police enemies (its children): none chases until one of them sees the player,
// then all chase at once. Members that begin dying leave the group; an empty group's
// controller removes itself.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class CallPoliceController : public Component {
 public:
  std::vector<Ref<GameObject>> policeInstance;

  void Start() override;
  void Update() override;
  void SetPoliceInstance(GameObject* member);
  /// Every member starts chasing.
  void CallAllPolice();

  static void Reflect(TypeBuilder<CallPoliceController>& b);
};

}  // namespace bh
