#pragma once
// A state machine from an animation controller file: parameters, states, transitions,
// events that call component operations, and property tracks that set reflected fields.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Animator : public Component {
 public:
  AssetRef controller;  ///< content path of the controller ("animations/player.json")

  void SetBool(std::string_view name, bool v);
  [[nodiscard]] bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int v);
  [[nodiscard]] int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  [[nodiscard]] float GetFloat(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  [[nodiscard]] bool HasParameter(std::string_view name) const;

  /// Jumps to a state at once (normalized time 0).
  void Play(std::string_view state);
  [[nodiscard]] std::string currentStateName() const;
  [[nodiscard]] bool IsInState(std::string_view state) const;
  /// Time in the current state divided by its length.
  [[nodiscard]] float normalizedTime() const;
  /// Playback speed; 0 freezes time, transitions and events.
  [[nodiscard]] float speed() const noexcept { return speed_; }
  void SetSpeed(float s) noexcept { speed_ = s; }

  /// Seconds of the current state's clip at speed 1; 0 without a controller.
  [[nodiscard]] float currentStateLength() const;
  /// The parsed controller, or nullptr when none is set or it failed to load (logged).
  [[nodiscard]] const AnimatorController* controllerData() const;

  /// One frame of the state machine: time, events and property tracks, then one transition.
  /// The animation subsystem calls it after the step sequences; `dt` in game seconds.
  void Advance(float dt);

  static void Reflect(TypeBuilder<Animator>& b);
  void Awake() override;
  void DumpExtra(nlohmann::json& out) const override;

 private:
  struct Param {
    std::string name;
    AnimatorParameterType type;
    double value = 0.0;  // bools and triggers as 0/1
  };

  void EnsureLoaded() const;
  void EnterState(int index);
  Param* FindParam(std::string_view name, AnimatorParameterType type, bool create);
  const Param* FindParam(std::string_view name) const;
  // Fires keys with times in (from, to] of the current state ([from, to] right after entering).
  // False when a key changed the state or switched the animator off.
  bool FireKeys(double from, double to, bool inclusive);
  bool FireKey(const AnimationEventDef* ev, const PropertyKeyDef* prop);
  [[nodiscard]] bool StillRunning(unsigned serial) const;
  void EvaluateTransitions();
  void WarnOnce(const std::string& key, const std::string& message) const;

  float speed_ = 1.0f;
  mutable std::shared_ptr<const AnimatorController> ctrl_;
  mutable std::string loadedPath_;
  mutable bool loadTried_ = false;
  mutable std::vector<Param> params_;
  mutable int state_ = -1;
  mutable double time_ = 0.0;
  mutable bool justEntered_ = true;
  mutable unsigned serial_ = 0;  // bumps on every state change, so an event that changes state is seen
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace bh
