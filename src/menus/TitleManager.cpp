// The start button waits for nothing itself: the player record arrives on a later frame and
// "UI" loads from its finish action. The title's windows and labels may be missing from a
// scene (a test fixture, a trimmed title); every use checks its reference.
#include "menus/TitleManager.h"

#include "content/CacheManager.h"
#include "content/Utility.h"
#include "localization/NormalButton.h"
#include "localization/TextLocalize.h"
#include "menus/SettingsWindow.h"
#include "online/DatabaseManager.h"
#include "online/LoginMenuWindow.h"
#include "online/LoginWindow.h"
#include "online/OnlineKeys.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh {

// The strings are the names members are registered under, separate from the C++ identifiers. Keep
// a string when renaming its member, or whatever looks it up by name will miss it.
void TitleManager::Reflect(TypeBuilder<TitleManager>& b) {
  b.Field("versionText", &TitleManager::versionText)
      .Field("debugOb", &TitleManager::debugOb)
      .Field("loading", &TitleManager::loading)
      .Field("keeping", &TitleManager::keeping)
      .Field("updateWindowButton", &TitleManager::updateWindowButton)
      .Field("loginWindow", &TitleManager::loginWindow)
      .Field("loginMenuWindow", &TitleManager::loginMenuWindow)
      .Field("updateWindowTitle", &TitleManager::updateWindowTitle)
      .Field("updateWindowMessage", &TitleManager::updateWindowMessage)
      .Field("changeLanguageButton", &TitleManager::changeLanguageButton)
      .Field("buttons", &TitleManager::buttons)
      .Field("texts", &TitleManager::texts)
      .Field("titleLoadingWindowObj", &TitleManager::titleLoadingWindowObj)
      .Field("playerID", &TitleManager::playerID)
      .Operation("OnClickGameStartButton", &TitleManager::OnClickGameStartButton)
      .Operation("OnClickChangeLangueButton", &TitleManager::OnClickChangeLangueButton)
      .Operation("OnClickLoginMenuButton", &TitleManager::OnClickLoginMenuButton)
      .Operation("OnClickUpdateWindow", &TitleManager::OnClickUpdateWindow)
      .Operation("OnClickGameOver", &TitleManager::OnClickGameOver)
      .Operation("TitleLoadEnd", &TitleManager::TitleLoadEnd)
      .Operation("ReloadTitleSceneText", &TitleManager::ReloadTitleSceneText)
      .Operation("OpenUpdateWindow", &TitleManager::OpenUpdateWindow)
      .Operation("OpenMaintenanceWindow", &TitleManager::OpenMaintenanceWindow)
      .Operation("LoadStart", &TitleManager::LoadStart)
      .Operation("LoadEnd", &TitleManager::LoadEnd);
}

// The label gets its text at once through the static GetVersion, which needs no instance; only its
// colour has to wait, in VersionColor.
void TitleManager::Start() {
  if (GameObject* d = debugOb.get()) d->SetActive(false);
  if (Text* v = versionText.get()) v->SetText("version:" + CacheManager::GetVersion());
  StartSequence(VersionColor());
}

Sequence TitleManager::VersionColor() {
  // Checked again until the cache manager exists, with no time limit. Until then the label keeps
  // its colour and nothing is logged.
  co_await WaitUntil([] { return CacheManager::Instance != nullptr; });
  const CacheManager* cache = CacheManager::Instance;
  const std::string version = CacheManager::GetVersion();
  const auto app = CacheManager::ConvertVersionStringToInt(version);
  // Either conversion can come back empty. The log then falls back to the raw version string or to
  // "?" instead of reading an empty value.
  const auto review = CacheManager::ConvertVersionIntArrayToInt(cache->reviewVersion);
  Log::Info("Version: " + (app ? std::to_string(*app) : version));
  Log::Info("ReviewVersion: " + (review ? std::to_string(*review) : std::string("?")));
  // The same test as the host choice, so the yellow label always means the development host.
  if (cache->IsReviewVersion())
    if (Text* v = versionText.get()) v->color = ReviewColor();
}

void TitleManager::OnClickGameStartButton() {
  // Read afresh at each press, so an id stored since the last press is picked up. A missing key
  // and a stored empty id both lead to the login window.
  playerID = Prefs().GetString(PLAYER_ID_SAVE_NAME, "");
  if (playerID.empty()) {
    if (LoginWindow* w = loginWindow.get()) w->OpenWindow();
    else Log::Warning("TitleManager: no login window to open");
    return;
  }
  DatabaseManager* db = DatabaseManager::Instance;
  if (!db) {
    Log::Error("TitleManager: no database manager; the player cannot be loaded");
    return;
  }
  // The finish action holds the world and not this component, so it does not need the title to be
  // still there when the record arrives.
  World* w = &world();
  db->SetupDatabasePlayerData(playerID, [w] { w->LoadSceneAsync(MENU_SCENE_NAME); });
}

void TitleManager::OnClickChangeLangueButton() {
  // Checked before LoadStart, so this early return cannot leave the loading overlay up.
  if (!world().services().Get<ITextLocalization>()) {
    Log::Warning("TitleManager: no text manager to switch the language");
    return;
  }
  LoadStart();
  // The switch finishes through a callback, so the title is looked up again there and skipped if
  // it is gone. LoadEnd comes last, so the overlay covers the relabelling too.
  Ref<TitleManager> self(this);
  SwitchLanguage(world(), [self] {
    if (TitleManager* t = self.get()) {
      SettingsWindow::RelabelScenes(t->world());  // the settings window and its way in too
      t->ReloadTitleSceneText();
      t->LoadEnd();
    }
  });
}

// Does not look at the stored id, unlike the start button.
void TitleManager::OnClickLoginMenuButton() {
  if (LoginMenuWindow* w = loginMenuWindow.get()) w->OpenWindow();
  else Log::Warning("TitleManager: no login menu window to open");
}

void TitleManager::OnClickUpdateWindow() { Utility::OpenStorePage(world()); }

void TitleManager::OnClickGameOver() { Utility::QuitApplication(world()); }

void TitleManager::TitleLoadEnd() {
  if (GameObject* cover = titleLoadingWindowObj.get()) world().Destroy(cover, TITLE_LOADING_DESTROY_DEALY_TIME);
}

void TitleManager::ReloadTitleSceneText() {
  const ITextLocalization* text = world().services().Get<ITextLocalization>();
  // Without a text service the language is empty and matches neither case below: the switch button
  // keeps its name, while the other labels are still asked to reload.
  const std::string language = text ? text->CurrentLanguage() : std::string();
  if (NormalButton* b = changeLanguageButton.get()) {
    // The button names the language a press leads to, not the one loaded: with "ja" in use it
    // offers English. The names are literals, so they do not depend on the loaded table.
    if (language == "ja") b->SetButtonName("Switch to English");
    else if (language == "en") b->SetButtonName("Switch to Japanese");
  }
  for (const Ref<NormalButton>& b : buttons)
    if (NormalButton* nb = b.get()) nb->ReloadLocalizeData();
  for (const Ref<TextLocalize>& t : texts)
    if (TextLocalize* tl = t.get()) tl->ReloadLocalizeText();
  // These two have references of their own, so they are relabelled even when a scene does not list
  // them in `texts`.
  if (TextLocalize* t = updateWindowTitle.get()) t->ReloadLocalizeText();
  if (TextLocalize* t = updateWindowMessage.get()) t->ReloadLocalizeText();
}

// The update and maintenance notices share one window, so the later call's keys replace the
// earlier ones. No method of this class sets "Open" back to false.
void TitleManager::OpenKeepingWindow(const char* titleKey, const char* messageKey) {
  if (Animator* a = keeping.get()) a->SetBool("Open", true);
  if (TextLocalize* t = updateWindowTitle.get()) t->ReloadLocalizeText(titleKey);
  if (TextLocalize* t = updateWindowMessage.get()) t->ReloadLocalizeText(messageKey);
}

void TitleManager::OpenUpdateWindow() {
  OpenKeepingWindow("NEW_VERSION_TITLE", "NEW_VERSION_MESSAGE");
  if (GameObject* g = updateWindowButton.get()) g->SetActive(true);
}

// The store button is found by position, as the first Button under updateWindowButton. Placing
// another button before it would hide that one instead.
void TitleManager::OpenMaintenanceWindow() {
  OpenKeepingWindow("MAINTENANCE_TITLE", "MAINTENANCE_MESSAGE");
  // Only quitting is offered: the store button (the first one) goes.
  if (GameObject* g = updateWindowButton.get())
    if (Button* store = g->GetComponentInChildren<Button>(true)) store->gameObject().SetActive(false);
}

// A plain flag and not a counter: however often LoadStart has run, one LoadEnd clears it.
void TitleManager::LoadStart() {
  if (Animator* a = loading.get()) a->SetBool("Loading", true);
}

void TitleManager::LoadEnd() {
  if (Animator* a = loading.get()) a->SetBool("Loading", false);
}

}  // namespace bh
