#include "menus/SettingsWindow.h"

#include "localization/NormalButton.h"
#include "localization/TextLocalize.h"
#include "menus/SettingsRow.h"
#include "platform/core/World.h"

namespace bh {

void SettingsWindow::OpenWindow() {
  SimpleWindow::OpenWindow();
  RefreshRows(world());
}

void SettingsWindow::RefreshRows(World& world) {
  for (SettingsRow* row : world.FindObjectsOfType<SettingsRow>())
    if (row->isActiveAndEnabled()) row->Refresh();
}

void SettingsWindow::RelabelScenes(World& world) {
  RefreshRows(world);
  for (TextLocalize* t : world.FindObjectsOfType<TextLocalize>(true)) t->ReloadLocalizeText();
  for (NormalButton* b : world.FindObjectsOfType<NormalButton>(true)) b->ReloadLocalizeData();
}

}  // namespace bh
