#include "stage/PauseMenuController.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bh {

void PauseMenuController::Start() {
  GameObject* a = arrow.get();
  GameObject* holder = a ? a->GetChild(1) : nullptr;
  GameObject* middle = holder ? holder->GetChild(1) : nullptr;
  if (middle) centerTextPosY = middle->transform().position().y;
  else Log::Warning("PauseMenuController: the cursor has no middle entry");
  // The canvas is drawn at the screen's size.
  if (world().Find("Canvas")) m_menuSpace *= static_cast<float>(world().screenHeight()) / SWITCH_DISPLAY_HEIGHT;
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
