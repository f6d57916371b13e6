#pragma once
// The simple knob: pressing starts aiming at once, the knob jumps to the finger, and a
// release always launches.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/PointerEvents.h"
#include "player/KnobInput.h"

namespace bh {

class Canvas;
class EventTrigger;
class PlayerCondition;
class RectTransform;
class RocketAction_Tate;
class TateMain;

class RocketController_Tate : public Component {
 public:
  float rad = 0.0f;

  void Awake() override;
  void Start() override;
  void Update() override;

  void OnPointerDownDelegate(const PointerEventData& e);
  void PointDown();
  void Drag();
  void Click();

  [[nodiscard]] int fingerId() const noexcept { return fingerId_; }

  void DumpExtra(nlohmann::json& out) const override;
  static void Reflect(TypeBuilder<RocketController_Tate>& b);

 private:
  [[nodiscard]] Vec2 knobCentred() const;

  Vec2 originPos_{0, 0};
  knob::CanvasMeasure m_;  ///< canvas and screen sizes, measured at start
  bool pointer_ = false;
  int fingerId_ = -1;
  Ref<RectTransform> rect_;
  Ref<Canvas> canvas_;
  Ref<EventTrigger> trigger_;
  Ref<TateMain> tate_;
  Ref<RocketAction_Tate> rocket_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
