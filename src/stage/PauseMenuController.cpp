#include "stage/PauseMenuController.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace bh {

namespace {
// A menu on a canvas: `arrow` is the menu, its child 0 the cursor mark that moves, its child 1
// the entries. UI rectangles do not follow their Transform, so the mark moves on the canvas;
// its step is a quarter of the canvas height, so entries a quarter apart (anchored at 0.75,
// 0.5 and 0.25 of a full-height menu) stay under the cursor on every screen.
RectTransform* CursorMark(GameObject* arrow) {
  GameObject* mark = arrow && arrow->GetComponent<RectTransform>() ? arrow->GetChild(0) : nullptr;
  return mark ? mark->GetComponent<RectTransform>() : nullptr;
}
}  // namespace

void PauseMenuController::Start() {
  GameObject* a = arrow.get();
  GameObject* holder = a ? a->GetChild(1) : nullptr;
  GameObject* middle = holder ? holder->GetChild(1) : nullptr;
  if (!middle) {
    Log::Warning("PauseMenuController: the cursor has no middle entry");
  } else if (CursorMark(a)) {
    if (auto* rt = middle->GetComponent<RectTransform>()) centerTextPosY = rt->anchoredPosition.y;
  } else {
    centerTextPosY = middle->transform().position().y;
  }
  // The spacing follows the canvas's display height (canvas units on a canvas, else pixels).
  if (const Canvas* c = a ? a->GetComponentInParent<Canvas>() : nullptr)
    m_menuSpace *= c->canvasSize().y / SWITCH_DISPLAY_HEIGHT;
  else if (world().Find("Canvas"))
    m_menuSpace *= static_cast<float>(world().screenHeight()) / SWITCH_DISPLAY_HEIGHT;
}

void PauseMenuController::Update() {
  vertical = world().input().GetAxis("Vertical");
  if (vertical == 0.0f) verSaver = false;
  if (vertical != 0.0f && !verSaver) {
    const int n = textCount > 0 ? textCount : 1;
    if (vertical > 0.0f) arrowPos = arrowPos <= 0 ? n - 1 : arrowPos - 1;
    else arrowPos = arrowPos >= n - 1 ? 0 : arrowPos + 1;
    verSaver = true;
  }
  GameObject* a = arrow.get();
  if (!a) return;
  const float y = arrowPos == 0 ? centerTextPosY + m_menuSpace : arrowPos == 1 ? centerTextPosY : centerTextPosY - m_menuSpace;
  if (RectTransform* mark = CursorMark(a)) {
    mark->anchoredPosition.y = y;
    return;
  }
  const Vec3 p = a->transform().position();
  a->transform().SetPosition(Vec3(p.x, y, p.z));
}

void PauseMenuController::Reflect(TypeBuilder<PauseMenuController>& b) {
  b.Field("arrow", &PauseMenuController::arrow)
      .Field("vertical", &PauseMenuController::vertical)
      .Field("verSaver", &PauseMenuController::verSaver)
      .Field("arrowPos", &PauseMenuController::arrowPos)
      .Field("textCount", &PauseMenuController::textCount)
      .Field("centerTextPosY", &PauseMenuController::centerTextPosY)
      .Field("m_menuSpace", &PauseMenuController::m_menuSpace);
}

}  // namespace bh
