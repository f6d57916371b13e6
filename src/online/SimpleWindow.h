#pragma once
// The base of every window: shown and hidden by its animator's bool "Open" (the animator on
// the window's own object). `panel`, when set, is the part drawn and touched, active only
// while the window is open, since the engine's UI has no group fade.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class SimpleWindow : public Component {
 public:
  Ref<GameObject> panel;

  void Awake() override;
  /// Windows that fill texts as they open override this; they call the base first.
  virtual void OpenWindow();
  /// Windows that release something as they close override this; they call the base.
  virtual void CloseWindow();
  /// Closes this window and opens `next` (the flow between windows).
  void GoTo(SimpleWindow* next);
  [[nodiscard]] bool isOpen() const { return open_; }

  /// Every window type lists the base's field and operations through this.
  template <class T>
  static void ReflectWindow(TypeBuilder<T>& b) {
    b.Field("panel", &SimpleWindow::panel)
        .Operation("OpenWindow", &SimpleWindow::OpenWindow)
        .Operation("CloseWindow", &SimpleWindow::CloseWindow);
  }
  static void Reflect(TypeBuilder<SimpleWindow>& b) { ReflectWindow(b); }

 private:
  void Show(bool open);
  bool open_ = false;
};

}  // namespace bh
