/*
 * Checks a built scene by walking its active objects. One check lays the scene out at each checked
 * screen size and reports touchable widgets that do not fit; the other looks for a stage's knob.
 * Both return messages instead of stopping at the first problem object.
 */
#include "app/StageContentChecks.h"

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCondition.h"
#include "player/RocketButton.h"
#include "player/RocketController_Tate.h"

namespace bh {

namespace {

// An inactive object ends the walk for its whole subtree; parents are visited before their
// children.
void Walk(GameObject& g, const std::function<void(GameObject&)>& fn) {
  if (!g.activeInHierarchy()) return;
  fn(g);
  for (int i = 0; i < g.childCount(); ++i) Walk(*g.GetChild(i), fn);
}

bool TakesTouches(const GameObject& g) {
  // A gauge drawn as a slider, or a button switched off, takes no touch.
  if (const auto* s = g.GetComponent<Slider>(); s && !s->interactable) return false;
  // A switched-off button that also has an EventTrigger goes on to the handler test below, since
  // the trigger may still take touches.
  if (const auto* b = g.GetComponent<Button>(); b && !b->interactable && !g.GetComponent<EventTrigger>()) return false;
  for (Component* c : g.GetComponents<Component>())
    if (c->enabled() && (dynamic_cast<IPointerDownHandler*>(c) || dynamic_cast<IPointerUpHandler*>(c) ||
                         dynamic_cast<IPointerClickHandler*>(c) || dynamic_cast<IDragHandler*>(c)))
      return true;
  return false;
}

// Casting cuts towards zero, so a widget at x -0.7 is reported as outside yet printed with x 0.
std::string Describe(const Rect& r) {
  auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
  return "[" + n(r.x) + ", " + n(r.y) + ", " + n(r.width) + ", " + n(r.height) + "]";
}

}  // namespace

std::vector<std::string> CheckWidgetsInsideCanvas(World& world, const std::vector<GameObject*>& roots) {
  std::vector<std::string> problems;
  const int w0 = world.screenWidth(), h0 = world.screenHeight();
  constexpr float SLACK = 0.5f;  // rounding of scaled rectangles
  for (const ScreenSize& screen : CheckedScreens()) {
    // Rectangles are measured after the size is set, so one widget can be reported once per screen
    // size.
    world.SetScreenSize(screen.width, screen.height);
    for (GameObject* root : roots)
      Walk(*root, [&](GameObject& g) {
        const auto* rt = g.GetComponent<RectTransform>();
        if (!rt || !g.GetComponentInParent<Canvas>() || !TakesTouches(g)) return;
        const Rect r = rt->ScreenRect();
        // On a 540 wide screen a right edge at 540.4 passes and one at 541 is reported. An empty
        // rectangle is a problem too, wherever it lies.
        if (r.x < -SLACK || r.y < -SLACK || r.x + r.width > static_cast<float>(screen.width) + SLACK ||
            r.y + r.height > static_cast<float>(screen.height) + SLACK || r.width <= 0 || r.height <= 0)
          problems.push_back("widget \"" + g.Path() + "\" lies outside the " + std::to_string(screen.width) + "x" +
                             std::to_string(screen.height) + " screen at " + Describe(r));
      });
  }
  world.SetScreenSize(w0, h0);
  return problems;
}

std::vector<std::string> CheckStageSceneHasKnob(const std::vector<GameObject*>& roots) {
  bool stage = false, knob = false;
  for (GameObject* root : roots) {
    // The stage test looks at the roots themselves, active or not, while the knob must be on an
    // active object and may sit under a different root.
    if (root->name() == "GameManager" && root->GetComponent<PlayerCondition>()) stage = true;
    Walk(*root, [&](GameObject& g) {
      if (!g.GetComponentInParent<Canvas>()) return;
      const Component* k = g.GetComponent<RocketButton>();
      // A disabled RocketButton does not hide an enabled RocketController_Tate on the same object.
      if (!k || !k->enabled()) k = g.GetComponent<RocketController_Tate>();
      if (k && k->enabled()) knob = true;
    });
  }
  if (stage && !knob) return {"a stage scene (root \"GameManager\" with PlayerCondition) needs a knob: an enabled RocketButton or RocketController_Tate under a Canvas"};
  return {};
}

}  // namespace bh
