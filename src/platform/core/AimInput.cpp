/*
 * Turns stick, pad button or keyboard input into the touches of a single finger on the knob.
 * AimInput picks the device that owns the finger, keeps its pull as a vector of length 1 at most
 * and converts that to a screen position. VirtualFinger then derives the touch phase by comparing
 * with the previous frame, so it has to be called each frame, also when nothing is held.
 */
#include "platform/core/AimInput.h"

#include <algorithm>
#include <cmath>

namespace bh {

std::optional<Touch> VirtualFinger::Frame(bool down, Vec2 position) {
  std::optional<Touch> t;
  if (down) {
    Touch touch;
    touch.fingerId = id_;
    touch.position = position;
    touch.phase = !down_ ? TouchPhase::Began : position != last_ ? TouchPhase::Moved : TouchPhase::Stationary;
    last_ = position;
    t = touch;
  } else if (down_) {
    Touch touch;
    touch.fingerId = id_;
    touch.position = last_;
    touch.phase = TouchPhase::Ended;
    t = touch;
  }
  down_ = down;
  return t;
}

std::optional<Touch> AimInput::Frame(const AimControls& c, const KnobTarget* knob) {
  const float length = std::hypot(c.stick.x, c.stick.y);
  if (!knob) {
    source_ = Source::None;
    return finger_.Frame(false, {0, 0});
  }
  // One device owns the finger from its press to its release.
  if (source_ == Source::None) {
    if (length > DEAD_ZONE) source_ = Source::Stick;
    else if (c.padPress) source_ = Source::Pad;
    else if (c.keyPress) source_ = Source::Keys;
    pull_ = {0, 0};
    lastLength_ = 0.0f;
    // The press lands on the knob itself; the pull starts with the next frame, from where
    // the press was (the knob follows the finger).
    pressedAt_ = *knob;
    if (source_ != Source::None) return finger_.Frame(true, knob->centre);
    return finger_.Frame(false, {0, 0});
  }
  bool held = false;
  switch (source_) {
    case Source::Stick:
      held = length > DEAD_ZONE;
      // A sudden drop leaves pull and lastLength_ alone: from 1.0, a reading of 0.6 is below 0.7
      // and is ignored, as is 0.4 after it. At 0.25 or less the finger lets go, still at the full
      // pull.
      if (held && length >= lastLength_ - SPRING_DROP) {
        pull_ = length > 1.0f ? c.stick / length : c.stick;
        lastLength_ = std::min(length, 1.0f);
      }
      break;
    case Source::Pad: held = c.padPress; break;
    case Source::Keys:
      held = c.keyPress;
      if (held && (c.keyDirection.x != 0.0f || c.keyDirection.y != 0.0f)) {
        pull_ += glm::normalize(c.keyDirection) * KEY_PULL_STEP;
        if (const float l = std::hypot(pull_.x, pull_.y); l > 1.0f) pull_ /= l;
      }
      break;
    case Source::None: break;
  }
  if (!held) source_ = Source::None;
  // Measured from the knob as it was at the press, so a moving knob doesn't shift the drag: centre
  // 100, reach 50 and pull 0.5 give 125.
  const Vec2 at{std::round(pressedAt_.centre.x + pull_.x * pressedAt_.reach),
                std::round(pressedAt_.centre.y + pull_.y * pressedAt_.reach)};
  return finger_.Frame(held, at);
}

}  // namespace bh
