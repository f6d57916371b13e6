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
  for (SettingsRow* row : world.ComponentsOf<SettingsRow>())
    if (row->isActiveAndEnabled()) row->Refresh();
}

void SettingsWindow::RelabelScenes(World& world) {
  RefreshRows(world);
  for (TextLocalize* t : world.ComponentsOf<TextLocalize>()) t->ReloadLocalizeText();
  for (NormalButton* b : world.ComponentsOf<NormalButton>()) b->ReloadLocalizeData();
}

}  // namespace bh
