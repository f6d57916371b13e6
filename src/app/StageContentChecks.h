#pragma once
// Checks on a built scene that the content validator runs after loading it: that a person
// can reach every control, and that every stage can be played. Each takes the scene's
// roots and returns one message per problem (empty when the scene is sound).
#include <string>
#include <vector>

#include "platform/core/fwd.h"

namespace bh {

class World;

/// Screens every scene must fit: portrait 9:16 at two sizes and a 19.5:9 phone.
struct ScreenSize {
  int width, height;
};
inline const std::vector<ScreenSize>& CheckedScreens() {
  static const std::vector<ScreenSize> s{{1080, 1920}, {540, 960}, {1080, 2340}};
  return s;
}

/// Every active widget that takes touches lies wholly inside the screen, on each checked
/// screen size. Changes the world's screen size while it measures and restores it.
[[nodiscard]] std::vector<std::string> CheckWidgetsInsideCanvas(World& world, const std::vector<GameObject*>& roots);
/// A stage scene (a root "GameManager" carrying `PlayerCondition`) carries a knob: an
/// enabled `RocketButton` or `RocketController_Tate` on an active object under a canvas.
[[nodiscard]] std::vector<std::string> CheckStageSceneHasKnob(const std::vector<GameObject*>& roots);

}  // namespace bh
