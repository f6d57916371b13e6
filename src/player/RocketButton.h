#pragma once
// The stage knob: press and pull to aim (armed past 50 canvas units, held on a circle of
// 180), release to launch; a touch in flight asks to cling, a tap while clinging drops
// off, a release in flight cancels it. Shows what the next touch does.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/PointerEvents.h"
#include "player/KnobInput.h"

namespace bh {

class Button;
class Canvas;
class EventTrigger;
class Image;
class PlayerCondition;
class RectTransform;
class RocketAction_Tate;
class RocketLine_Tate;
class TateMain;
class Text;

/// Where a knob variant departs from the stage knob; the defaults are the stage knob's.
class RocketButtonRules {
 public:
  virtual ~RocketButtonRules() = default;
  /// The stage knob's rules.
  static const RocketButtonRules& Stage();
  /// Whether `enfCancel` turns an armed release into a cancel.
  [[nodiscard]] virtual bool CancelFlagApplies() const { return true; }
  /// Whether the knob keeps following the pull while input is locked.
  [[nodiscard]] virtual bool AimsWhileLocked() const { return true; }
  /// Whether the knob shows its goal face (and stops) once the stage is cleared.
  [[nodiscard]] virtual bool ShowsGoal() const { return true; }
};

class RocketButton : public Component {
 public:
  static constexpr float ARM_DISTANCE = 50.0f;   ///< canvas units
  static constexpr float MAX_DISTANCE = 180.0f;  ///< canvas units

  float rad = 0.0f;
  float dis = 0.0f;
  float magn = 1.0f;
  float nowrad = 0.0f;
  AssetRef NomalIcon, StickIcon, DeathIcon;
  AssetRef mt1, mt2, mt3;
  bool enfCancel = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  /// Press, self-registered: picks the touch that owns this press.
  void OnPointerDownDelegate(const PointerEventData& e);
  void PointDown();
  void Drag();
  void Click();

  /// Drops the armed pull: the release that follows cancels the aim instead of launching.
  void Disarm() noexcept { rocketAble_ = false; }
  /// The rules of a variant (kept by the caller for the knob's life); the stage's by default.
  void SetRules(const RocketButtonRules& rules) noexcept { rules_ = &rules; }
  [[nodiscard]] const RocketButtonRules& rules() const noexcept { return *rules_; }

  [[nodiscard]] int fingerId() const noexcept { return fingerId_; }
  [[nodiscard]] bool armed() const noexcept { return rocketAble_; }
  [[nodiscard]] bool pressed() const noexcept { return pointer_; }

  void DumpExtra(nlohmann::json& out) const override;
  static void Reflect(TypeBuilder<RocketButton>& b);

 private:
  void Measure();
  /// `key` names the label's text; `english` is shown until a table is loaded ("": none).
  void SetLabel(const AssetRef* icon, const char* key, const char* english);
  void SetInputEnabled(bool on);
  [[nodiscard]] Vec2 knob() const;
  void SetKnob(const Vec2& p);

  float revi_ = 0.0f;
  float defrad_ = 0.0f;
  float befrad_ = 0.0f;
  Vec2 originPos_{0, 0};
  bool isFirst_ = false;
  Vec2 firstPos_{0, 0};
  knob::CanvasMeasure m_;  ///< canvas and screen sizes, measured at start
  bool rocketAble_ = false;
  bool pointer_ = false;
  int fingerId_ = -1;
  bool listening_ = false;
  const RocketButtonRules* rules_ = &RocketButtonRules::Stage();

  Ref<RectTransform> rect_;
  Ref<Canvas> canvas_;
  Ref<TateMain> tate_;
  Ref<RocketAction_Tate> rocket_;
  Ref<PlayerCondition> pc_;
  Ref<RocketLine_Tate> line_;
  Ref<Image> background_;
  Ref<Image> icon_;
  Ref<Text> label_;
  Ref<Button> button_;
  Ref<EventTrigger> trigger_;
};

}  // namespace bh
