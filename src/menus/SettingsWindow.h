#pragma once
// The settings window, reachable from the title, the menu and the stage's pause window: its
// rows (SettingsRow, anywhere under the panel) show and change the device settings, which
// apply at once and are kept in the device store.
#include "online/SimpleWindow.h"

namespace bh {

class SettingsWindow : public SimpleWindow {
 public:
  void OpenWindow() override;
  /// Every row in the world shows its value again (after a change or a language switch).
  static void RefreshRows(World& world);
  /// After a language switch: the rows and every label of the scenes, in the new language.
  static void RelabelScenes(World& world);

  static void Reflect(TypeBuilder<SettingsWindow>& b) { ReflectWindow(b); }
};

}  // namespace bh
