#pragma once
// Routes touches to UI widgets: a press goes to the topmost raycast-target graphic under
// the finger (canvas sorting order, then later in the hierarchy over earlier), bubbling up
// to the nearest object with a handler; that finger's drags and release follow the widget
// that took the press, even when the finger leaves it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Subsystem.h"
#include "platform/ui/PointerEvents.h"

namespace bh {

class Canvas;
class GameObject;
class Graphic;
class Dropdown;
class InputField;
class World;

class EventSystem : public Subsystem {
 public:
  /// Screen pixels a finger may travel from its press and still click, when the drag goes
  /// to another object than the press.
  static constexpr float CLICK_SLOP = 10.0f;

  void OnInput(World& world) override;

  /// Every shown UI graphic, bottom first (the order they are drawn in).
  [[nodiscard]] static std::vector<Graphic*> CollectGraphics(const World& world);
  /// The same into `out` (cleared first), without allocating once warm.
  static void CollectGraphics(const World& world, std::vector<Graphic*>& out);
  /// Object of the topmost raycast-target graphic under a screen point; nullptr for none.
  [[nodiscard]] static GameObject* RaycastTopmost(const World& world, Vec2 screen);
  /// The input field being edited, for a backend's keyboard; nullptr for none.
  [[nodiscard]] static InputField* FocusedInputField(const World& world);
  /// Typed text (UTF-8) into the focused input field, a "\b" erasing the last character;
  /// false when no field is being edited.
  static bool TypeText(const World& world, const std::string& typed);
  /// Fingers currently pressing a widget.
  [[nodiscard]] int activePointerCount() const noexcept { return static_cast<int>(pointers_.size()); }

 private:
  struct PointerState {
    Ref<GameObject> press;  // receives PointerUp
    Ref<GameObject> click;  // receives PointerClick if the release is over it
    Ref<GameObject> drag;
    Ref<Dropdown> optionOf;  // a press on an open dropdown's option row
    int optionIndex = -1;
    Vec2 pressPosition{0, 0};
    Vec2 lastPosition{0, 0};
    bool eligibleForClick = true;
  };
  void Press(World& world, int id, Vec2 pos);
  void Move(int id, Vec2 pos);
  void Release(World& world, int id, Vec2 pos, bool canceled);
  std::map<int, PointerState> pointers_;

  // The graphics under canvases with their canvas, in hierarchy order, as last found by a walk
  // of the tree: the stage holds thousands of objects and its tree rarely changes, so the walk
  // runs again only when the world's tree stamp moves. Enabled flags and sorting orders are
  // read at each collection.
  struct Candidate {
    Graphic* graphic;
    const Canvas* canvas;
  };
  mutable std::vector<Candidate> candidates_;
  mutable std::uint64_t candidatesStamp_ = 0;
  mutable bool candidatesValid_ = false;
  mutable std::vector<std::pair<int, Graphic*>> sorting_;
};

}  // namespace bh
