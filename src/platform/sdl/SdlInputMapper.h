#pragma once
// Turns SDL events into the game's input: the mouse is finger 0, each real touch gets its
// own finger id (1, 2, ... while it is down), the up/down keys drive the "Vertical" axis and
// Escape or a pad's Start is reported through TakeEscape (the desktop loop presses the pause
// button with it). A game controller's left stick and A, or Space with the arrow keys, play
// as finger 0 on the knob (AimInput) while the mouse does not hold it. Pads are opened and
// closed by SdlGamepads.
#include <map>
#include <string>
#include <vector>

#include "platform/core/AimInput.h"
#include "platform/core/Input.h"
#include "platform/ui/RectTransform.h"

union SDL_Event;

namespace bh {

class SdlInputMapper {
 public:
  /// Where the picture is: `viewport` in output pixels (top-left origin); `pixelScale` is
  /// output pixels per window coordinate (HiDPI), for mouse positions.
  void SetViewport(const Rect& viewport, float pixelScale, int outputWidth, int outputHeight) noexcept;
  void HandleEvent(const SDL_Event& e);
  /// The touches of the coming frame (Began/Moved/Stationary/Ended), then clears the edges.
  /// `knob` is where the pad and keyboard press (none: they press nothing).
  [[nodiscard]] std::vector<Touch> TakeFrameTouches(const KnobTarget* knob = nullptr);
  /// -1, 0 or 1 from the held keys (0 while the keys steer the knob).
  [[nodiscard]] float vertical() const noexcept;
  /// Text typed since the last call (UTF-8; Backspace as "\b"), for the field being edited.
  [[nodiscard]] std::string TakeTypedText();
  /// Whether Escape was pressed since the last call.
  [[nodiscard]] bool TakeEscape() noexcept;
  /// Releases every finger (the window lost focus: nothing stays pressed).
  void ReleaseAll();
  /// What the pad and the keyboard hold for the knob now.
  [[nodiscard]] const AimControls& aimControls() const noexcept { return aim_; }
  /// Whether the pad or the keys press, or hold finger 0: the knob is wanted this frame.
  [[nodiscard]] bool aiming() const noexcept;
  /// Whether the screenshot key (F12) was pressed since the last call.
  [[nodiscard]] bool TakeScreenshotKey() noexcept;
  /// Whether the save-the-run key (F5, a pad's Back) was pressed since the last call.
  [[nodiscard]] bool TakeSaveRunKey() noexcept;

 private:
  struct Finger {
    Vec2 position{0, 0};
    bool down = false;     // still held
    bool began = false;    // pressed since the last frame
    bool ended = false;    // released since the last frame
    bool moved = false;
  };
  [[nodiscard]] Vec2 FromWindow(float x, float y) const noexcept;
  [[nodiscard]] Vec2 FromNormalized(float x, float y) const noexcept;
  void Press(int id, Vec2 p);
  void MoveTo(int id, Vec2 p);
  void Release(int id, Vec2 p);

  Rect viewport_{0, 0, 540, 960};
  float pixelScale_ = 1.0f;
  int outW_ = 540, outH_ = 960;
  std::map<int, Finger> fingers_;
  std::map<long long, int> touchIds_;  // SDL finger id -> game finger id
  bool up_ = false, down_ = false, escape_ = false, screenshot_ = false, saveRun_ = false;
  bool left_ = false, right_ = false;
  AimControls aim_;
  int padId_ = -1;  // the pad (SDL instance id) that last moved the stick or pressed A
  AimInput aimFinger_;
  std::string typed_;
};

}  // namespace bh
