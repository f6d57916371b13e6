#pragma once
// A gamepad stick or the keyboard as the finger the knob expects: a pull presses on the
// knob, drags by the pull's direction and length and lets go where it was, so a recording
// holds the same touches whatever device played.
#include <optional>

#include "platform/core/Input.h"

namespace bh {

/// Where the knob is: its centre in screen pixels and the pixels of a full pull.
struct KnobTarget {
  Vec2 centre{0, 0};
  float reach = 0.0f;
};

/// What the devices hold in one frame.
struct AimControls {
  Vec2 stick{0, 0};     ///< the pad's stick, each axis in [-1, 1], y up
  bool padPress = false;  ///< the pad's press button held: a tap on the knob
  bool keyPress = false;  ///< the keyboard's press key held: the pull keys steer
  Vec2 keyDirection{0, 0};  ///< the held pull keys, each axis -1, 0 or 1, y up
};

/// The press, drag and release of one finger from a held flag and a position.
class VirtualFinger {
 public:
  explicit VirtualFinger(int fingerId) noexcept : id_(fingerId) {}
  /// The finger's touch this frame; a release ends where the finger last was.
  [[nodiscard]] std::optional<Touch> Frame(bool down, Vec2 position);
  [[nodiscard]] bool down() const noexcept { return down_; }

 private:
  int id_;
  bool down_ = false;
  Vec2 last_{0, 0};
};

class AimInput {
 public:
  /// Stick lengths up to this are the stick at rest.
  static constexpr float DEAD_ZONE = 0.25f;
  /// A stick that loses more length than this in one frame was let go: the pull holds
  /// where it was (a stick springing back passes through shorter pulls on its way).
  static constexpr float SPRING_DROP = 0.3f;
  /// Pull gained a frame while a pull key is held (a full pull in 12 frames).
  static constexpr float KEY_PULL_STEP = 1.0f / 12.0f;
  /// The finger id: the mouse's, so every device plays as the same finger.
  static constexpr int FINGER_ID = 0;

  /// This frame's touch for the knob at `knob` (none: the knob is gone, a held finger lets
  /// go); nullopt while no device presses. A pull is measured from where its press landed.
  [[nodiscard]] std::optional<Touch> Frame(const AimControls& c, const KnobTarget* knob);
  [[nodiscard]] bool down() const noexcept { return finger_.down(); }
  /// Lets go without a release touch (focus lost: the mouse fingers end as well).
  void Reset() noexcept { *this = AimInput{}; }

 private:
  enum class Source { None, Stick, Pad, Keys };
  VirtualFinger finger_{FINGER_ID};
  Source source_ = Source::None;
  KnobTarget pressedAt_;
  Vec2 pull_{0, 0};          // the pull in stick units
  float lastLength_ = 0.0f;  // the stick's length the pull last followed
};

}  // namespace bh
