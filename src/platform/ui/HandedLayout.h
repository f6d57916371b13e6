#pragma once
// The left-handed layout, as presentation and touch mapping only: the game always lays its
// controls out right-handed and reads touches as they fall on that layout. With the knob side
// set to the left, the listed controls are drawn mirrored about the screen's middle, and a
// finger that lands on a control where it is drawn is moved, for its whole life, by that
// control's shift, so that the game reads it on the control where the game keeps it. The pull
// of a finger is kept as it is (a translation, not a mirror): pulling left still aims left.
// Input scripts and replays hold what the game read, so they play the same on every device.
#include <map>
#include <set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Reflection.h"
#include "platform/core/Subsystem.h"
#include "platform/ui/RectTransform.h"

namespace bh {

class HandedLayout : public Subsystem {
 public:
  struct Shift {
    Ref<GameObject> control;
    Rect laidOut;     ///< screen pixels, where the game keeps it
    float dx = 0.0f;  ///< pixels from where it is laid out to where it is drawn
  };
  /// The controls moved this frame (HandedControls publishes them; empty when right-handed).
  void Publish(const Component* owner, std::vector<Shift> shifts);
  void Withdraw(const Component* owner);
  [[nodiscard]] const std::vector<Shift>& shifts() const noexcept { return shifts_; }

  /// Pixels along x at which `obj` is drawn: the shift of the control it is (or lies under).
  [[nodiscard]] float DrawShiftOf(const GameObject& obj) const;
  /// Touches as they fall on the screen to the touches the game reads. A finger that lands
  /// where a moved control is laid out but no longer drawn is held back until it lifts.
  [[nodiscard]] std::vector<Touch> MapDeviceTouches(const std::vector<Touch>& screen);
  /// Where a place of the laid-out controls is drawn (itself off the moved controls).
  [[nodiscard]] Vec2 ShownPlace(Vec2 laidOut) const;
  /// Where a touch the game read is on the screen (the touch aid draws it there).
  [[nodiscard]] Vec2 ShownPosition(const Touch& t) const;

  /// Fingers the game got from a script rather than the screen: their shift is taken from
  /// where they began on the laid-out controls, so the touch aid still draws them right.
  void OnInput(World& world) override;

 private:
  std::vector<Shift> shifts_;
  const Component* owner_ = nullptr;
  std::map<int, float> fingerShift_;  ///< finger id → dx of the control it began on
  std::set<int> held_;
  std::set<int> mappedThisFrame_;
};

/// Names the controls that change sides with the knob side (placed beside the stage's HUD).
/// Each keeps the shift it had where it first stood (the knob follows the finger while it is
/// pulled, and its picture must follow the finger too, not mirror the pull).
class HandedControls : public Component {
 public:
  std::vector<Ref<GameObject>> targets;

  void LateUpdate() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<HandedControls>& b) { b.Field("targets", &HandedControls::targets); }

 private:
  std::vector<float> restShift_;  ///< per target; NaN until measured
  int measuredWidth_ = 0, measuredHeight_ = 0;
};

}  // namespace bh
