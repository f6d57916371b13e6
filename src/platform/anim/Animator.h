#pragma once
// A state machine from an animation controller file: parameters, states, transitions,
// events that call component operations, and property tracks that set reflected fields.
#include <string>
#include <string_view>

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

 private:
  float speed_ = 1.0f;
};

}  // namespace bh
