#pragma once
// Shows a window's panel while the window's animator is out of its hidden state, so a
// window opened and closed by its "Open" parameter also appears and disappears.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class WindowPanel : public Component {
 public:
  Ref<Animator> animator;
  Ref<GameObject> panel;
  std::string hiddenState = "Closed";

  void Start() override { Sync(); }
  void LateUpdate() override { Sync(); }

  static void Reflect(TypeBuilder<WindowPanel>& b) {
    b.Field("animator", &WindowPanel::animator).Field("panel", &WindowPanel::panel).Field("hiddenState", &WindowPanel::hiddenState);
  }

 private:
  void Sync() {
    Animator* a = animator.get();
    GameObject* p = panel.get();
    if (!a || !p) return;
    const bool shown = !a->IsInState(hiddenState);
    if (p->activeSelf() != shown) p->SetActive(shown);
  }
};

}  // namespace bh
