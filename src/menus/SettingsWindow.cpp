/*
 * Redraws settings rows and localized labels by searching the world for each component type, so
 * callers need not know what is on screen. Opening the window also refreshes the rows.
 */
#include "menus/SettingsWindow.h"

#include "localization/NormalButton.h"
#include "localization/TextLocalize.h"
#include "menus/MapIconManager.h"
#include "menus/MenuManager.h"
#include "menus/SettingsRow.h"
#include "platform/core/World.h"

namespace bh {

void SettingsWindow::OpenWindow() {
  // The base call comes first because RefreshRows passes over rows that are not active and
  // enabled.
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
  for (MenuManager* m : world.FindObjectsOfType<MenuManager>(true)) m->RelabelTitle();  // set by code, not by a key field
  for (MapIconManager* m : world.FindObjectsOfType<MapIconManager>(true)) m->RelabelTitle();
}

}  // namespace bh
