#pragma once
// The administrator's switch that opens every stage on the map. Its button is shown only
// when the player record has `admin`; the state is the status object's `debugStage`, so it
// survives the trip to a stage and back.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

class MapIconManager;

class DebugStage : public Component {
 public:
  static constexpr float RECORD_POLL_SECONDS = 0.1f;

  bool isDebug = false;
  Ref<GameObject> button;  ///< the switch itself; hidden for every other player
  Ref<GameObject> marker;  ///< shown while the switch is on
  Ref<MapIconManager> mim;  ///< laid out again when the switch flips

  void Start() override;
  void DebugSwitch();

  static void Reflect(TypeBuilder<DebugStage>& b);

 private:
  Sequence ShowForAdmin();
  void ShowState();
};

}  // namespace bh
