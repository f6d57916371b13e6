#pragma once
// The rocket flight: a straight line at `speed` opposite to the aim, bouncing on the
// character's probes, until energy runs out, a cancel, or a cling.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class PlayerCollisionDetection_Tate;
class PlayerCondition;
class TateMain;

class RocketAction_Tate : public Component {
 public:
  float speed = 10.0f;  ///< world units per second
  bool CancelCanceled = false;
  bool StickingCanceled = false;
  Vec2 direction{0, 0};  ///< current velocity, units per second

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const Collision2D& c) override;
  void OnCollisionStay2D(const Collision2D& c) override;

  /// Begins a flight along the opposite of TateMain.rad.
  void TimeStart();
  /// Energy is out: stop and end the flight.
  void TimeEnd();
  /// Ends the flight now unless CancelCanceled (also when no flight is under way).
  void RocketCancel();
  /// RocketCancel while the run state says flying.
  void RocketCancelRequest();
  /// Ends the flight by clinging to the surface the probes touch.
  void Sticking();

  [[nodiscard]] bool active() const noexcept { return active_; }
  [[nodiscard]] int immediately() const noexcept { return immediately_; }

  void DumpExtra(nlohmann::json& out) const override;
  static void Reflect(TypeBuilder<RocketAction_Tate>& b);

 private:
  void ClingIfRequested();

  int immediately_ = 0;  // bounce cool-down in frames
  bool active_ = false;
  float rad_ = 0.0f;
  Ref<TateMain> tate_;
  Ref<PlayerCollisionDetection_Tate> det_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
