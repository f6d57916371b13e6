/*
 * Turns each frame's touch list into movement per finger and answers look-ups of named axes and
 * keys, where a name nobody set reads as 0 or not pressed.
 */
#include "platform/core/Input.h"

namespace bh {

std::string_view TouchPhaseName(TouchPhase p) noexcept {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  return "began";
}

bool ParseTouchPhase(std::string_view s, TouchPhase& out) noexcept {
  for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended,
                       TouchPhase::Canceled})
    if (TouchPhaseName(p) == s) {
      // Written only on a match; an unknown name leaves the caller's value alone.
      out = p;
      return true;
    }
  return false;
}

void Input::SetFrameTouches(std::vector<Touch> touches) {
  // Built afresh, so a finger missing from this frame is forgotten and starts with a zero delta
  // when it returns.
  std::map<std::string, Vec2> pos;
  for (auto& t : touches) {
    const std::string key = std::to_string(t.fingerId);
    auto it = lastPos_.find(key);
    // A finger last at (100, 200) and now at (103, 198) gets (3, -2).
    t.deltaPosition = (it == lastPos_.end() || t.phase == TouchPhase::Began) ? Vec2(0, 0) : t.position - it->second;
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) pos[key] = t.position;
  }
  lastPos_ = std::move(pos);
  touches_ = std::move(touches);
}

float Input::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

bool Input::GetKeyDown(std::string_view key) const {
  auto it = keysDown_.find(key);
  return it != keysDown_.end() && it->second;
}

}  // namespace bh
