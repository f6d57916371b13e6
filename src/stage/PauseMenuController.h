#pragma once
// A keyboard cursor over a three-entry menu, stepped by the "Vertical" axis.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class PauseMenuController : public Component {
 public:
  enum class ButtonType { jump = 0, attack = 1, rocket = 2 };
  static constexpr float SWITCH_DISPLAY_HEIGHT = 720.0f;

  Ref<GameObject> arrow;
  float vertical = 0.0f;
  bool verSaver = false;
  int arrowPos = 0;
  int textCount = 3;
  float centerTextPosY = 0.0f;
  float m_menuSpace = 180.0f;

  void Start() override;
  void Update() override;
  [[nodiscard]] int GetArrowPos() const noexcept { return arrowPos; }

  static void Reflect(TypeBuilder<PauseMenuController>& b);
};

}  // namespace bh
