#pragma once
// The screens the embedded services show (the ad player, the store's confirmation, the review
// window, the banner): UI built in code over everything else, in the keep-alive scene so that
// a scene change does not cut a purchase or a video short.
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/TextLayout.h"

namespace bh {

class World;
class GameObject;
class Text;
class Button;

namespace screen {

/// Above every game canvas.
inline constexpr int OVERLAY_SORTING_ORDER = 1000;

/// A root with a full-screen canvas at `sortingOrder`, kept across scene loads.
GameObject& Overlay(World& world, const std::string& name, int sortingOrder = OVERLAY_SORTING_ORDER);
/// A coloured rectangle spanning the anchors (fractions of the parent), inset by `inset`
/// canvas units on every side; it catches touches, so what is under it cannot be pressed.
GameObject& Panel(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Color color,
                  float inset = 0.0f);
Text& Label(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, const std::string& text,
            int fontSize, TextAnchor alignment = TextAnchor::MiddleCenter, Color color = Color::White());
/// A button with a centred caption; `onClick` runs on the main loop when it is pressed.
Button& TextButton(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                   const std::string& caption, Color color, std::function<void()> onClick);

}  // namespace screen
}  // namespace bh
