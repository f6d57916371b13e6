#pragma once
// Touches in screen pixels (origin bottom-left) and named axes, sampled once per frame.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace bh {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

[[nodiscard]] std::string_view TouchPhaseName(TouchPhase p) noexcept;
/// Parses "began", "moved", ...; false when unknown.
bool ParseTouchPhase(std::string_view s, TouchPhase& out) noexcept;

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};
};

class Input {
 public:
  /// The touches of the coming frame, as a backend or input script gives them.
  void SetFrameTouches(std::vector<Touch> touches);
  [[nodiscard]] int touchCount() const noexcept { return static_cast<int>(touches_.size()); }
  [[nodiscard]] const Touch& GetTouch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }
  [[nodiscard]] const std::vector<Touch>& touches() const noexcept { return touches_; }

  /// Axis value in [-1, 1]; 0 for an axis nobody set ("Vertical" is the one the game reads).
  [[nodiscard]] float GetAxis(std::string_view name) const;
  void SetAxis(const std::string& name, float v) { axes_[name] = v; }
  /// Keys pressed this frame by name ("Escape"), for backends that have a keyboard.
  void SetKeyDown(const std::string& key, bool down) { keysDown_[key] = down; }
  [[nodiscard]] bool GetKeyDown(std::string_view key) const;
  void ClearFrameKeys() { keysDown_.clear(); }

 private:
  std::vector<Touch> touches_;
  std::map<std::string, Vec2> lastPos_;
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, bool, std::less<>> keysDown_;
};

}  // namespace bh
