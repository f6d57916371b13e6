/*
 * Brings a downloaded stage onto the screen and tells the player when that fails. Both public load
 * calls start the same sequence, Load, which waits for CacheManager, asks the gates, fetches
 * through StageFetch and adds the scene. It ends in one of three ways: a notice window, the error
 * window, or the stage with the menu optionally unloaded. The URL, hash and CRC of the running
 * load are kept in members, so two overlapping loads on one component would overwrite each other's
 * values.
 */
#include "content/StageBundleLoad.h"

#include "content/CacheManager.h"
#include "content/ContentTexts.h"
#include "content/StageFetch.h"
#include "content/Utility.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/PackageService.h"
#include "player/ComponentLink.h"

namespace bh {

namespace {
constexpr const char* LOAD_ERROR_MESSAGE_KEY = "LOAD_ERROR_MESSAGE";
}  // namespace

void StageBundleLoad::Reflect(TypeBuilder<StageBundleLoad>& b) {
  b.Field("bundleURL", &StageBundleLoad::bundleURL)
      .Field("stageName", &StageBundleLoad::stageName)
      .Field("m_CRC", &StageBundleLoad::m_CRC)
      .Field("load_ani", &StageBundleLoad::load_ani)
      .Field("keeping", &StageBundleLoad::keeping)
      .Field("keepTitle", &StageBundleLoad::keepTitle)
      .Field("keepMessage", &StageBundleLoad::keepMessage)
      .Field("updateWindowButton", &StageBundleLoad::updateWindowButton)
      .Field("errorWindowAnim", &StageBundleLoad::errorWindowAnim)
      .Field("progressText", &StageBundleLoad::progressText)
      .Field("errorMessage", &StageBundleLoad::errorMessage)
      .Operation("OnClickUpdateWindow", &StageBundleLoad::OnClickUpdateWindow)
      .Operation("OnClickGameOver", &StageBundleLoad::OnClickGameOver)
      .Operation("CloseErrorWindow", &StageBundleLoad::CloseErrorWindow);
}

void StageBundleLoad::DumpExtra(nlohmann::json& out) const { out["m_Hash"] = m_Hash.ToString(); }

void StageBundleLoad::LoadStage(int chapter, int stage, bool unloadUI, std::function<void()> notLoaded) {
  StartSequence(Load(Kind::Chapter, chapter, stage, unloadUI, std::move(notLoaded)));
}

// The bonus number is passed twice because Load takes its package number from the first and uses
// the second only for chapter scenes.
void StageBundleLoad::LoadBounusStage(int stage, bool unloadUI, std::function<void()> notLoaded) {
  StartSequence(Load(Kind::Bonus, stage, stage, unloadUI, std::move(notLoaded)));
}

// The label is optional. When present, it gets the key itself and resolves the text on its own,
// unlike the notice texts, which go through ContentTexts.
void StageBundleLoad::SetErrorMessage(const std::string& key) {
  if (errorMessage && !link::CallOn(errorMessage.get(), "ReloadLocalizeTextKey", key))
    Log::Warning("StageBundleLoad: the error window's message is no localized label");
}

void StageBundleLoad::OnClickUpdateWindow() { Utility::OpenStorePage(world()); }

void StageBundleLoad::OnClickGameOver() { Utility::QuitApplication(world()); }

void StageBundleLoad::CloseErrorWindow() {
  if (Animator* a = errorWindowAnim.get()) a->SetBool("Open", false);
}

void StageBundleLoad::SetLoading(bool on) {
  if (Animator* a = load_ani.get()) a->SetBool("Loading", on);
}

// Every widget may be missing and is then skipped. The button is set on each call, so a
// maintenance notice hides one left visible by an earlier update notice.
void StageBundleLoad::ShowNotice(const std::string& titleKey, const std::string& messageKey, bool updateButton) {
  SetLoading(false);
  if (Animator* a = keeping.get()) a->SetBool("Open", true);
  if (Text* t = keepTitle.get()) t->SetText(ContentTexts::Get(titleKey));
  if (Text* t = keepMessage.get()) t->SetText(ContentTexts::Get(messageKey));
  if (GameObject* b = updateWindowButton.get()) b->SetActive(updateButton);
}

// CacheManager::Instance must not be null here; Load makes sure of that with its waiting loop. The
// update gate is asked first, so an outdated app sees the update notice even during maintenance.
bool StageBundleLoad::PassGates() {
  CacheManager* cm = CacheManager::Instance;
  if (cm->IsUpdateRequired()) {
    ShowNotice("NEW_VERSION_TITLE", "NEW_VERSION_MESSAGE", true);
    return false;
  }
  if (cm->IsMaintenance()) {
    ShowNotice("MAINTENANCE_TITLE", "MAINTENANCE_MESSAGE", false);
    return false;
  }
  return true;
}

void StageBundleLoad::ShowProgress(const PackageRequest& r) {
  Text* t = progressText.get();
  if (!t) return;
  // A total of 0 is treated as unknown: 512 bytes received show as "512", but as "512 / 2048" once
  // the total is 2048.
  t->SetText(r.bytesTotal > 0 ? std::to_string(r.bytesReceived) + " / " + std::to_string(r.bytesTotal)
                              : std::to_string(r.bytesReceived));
}

// The callback is taken by value so that it stays alive in the sequence while the caller moves on.
Sequence StageBundleLoad::Load(Kind kind, int chapterOrBonus, int stage, bool unloadUI, std::function<void()> notLoaded) {
  // Also waits while there is no manager yet: its first load makes it the instance.
  while (!CacheManager::Instance || !CacheManager::Instance->Reloaded) {
    Log::Info("reloading");
    co_await WaitSeconds(RELOAD_POLL_SECONDS);
  }
  // Runs before the URL is built or any animation starts, so a closed gate costs no download.
  if (!PassGates()) {
    if (notLoaded) notLoaded();
    co_return;
  }
  // Prepared ahead of the fetch, so the error window already has its text if it must open.
  SetErrorMessage(LOAD_ERROR_MESSAGE_KEY);
  // There is no wait between the polling loop and the last use of this pointer, so it cannot go
  // stale in between. Code added after a co_await should read Instance again.
  CacheManager* cm = CacheManager::Instance;
  if (kind == Kind::Chapter) {
    Log::Info("StageLoading");
    bundleURL = StageFetch::ChapterURL(chapterOrBonus);
    // A package without a table entry does not stop the load; hash and CRC are then zero and are
    // passed on as such.
    cm->GetStageHashAndCRC(chapterOrBonus, m_Hash, m_CRC);
  } else {
    Log::Info("StageLoading");
    bundleURL = StageFetch::BonusURL(chapterOrBonus);
    cm->GetBonusStageHash(chapterOrBonus, m_Hash, m_CRC);
  }
  SetLoading(true);
  std::shared_ptr<PackageRequest> request;
  // The request is filled in by reference and lives in this sequence, which waits here until the
  // fetch ends.
  co_await StageFetch::Request(bundleURL, m_Hash, m_CRC, request,
                               [this](const PackageRequest& r) { ShowProgress(r); });
  bool ok = StageFetch::CheckPackage(request, bundleURL);
  if (ok) {
    if (kind == Kind::Chapter) {
      Log::Info("Loading" + bundleURL);
      stageName = StageFetch::ChapterSceneName(chapterOrBonus, stage);
      Log::Info("Loading" + stageName);
    } else {
      stageName = StageFetch::BonusSceneName(chapterOrBonus);
    }
    // Overwrites ok, so a package that arrived but lacks the scene takes the same failure path as
    // a failed fetch.
    co_await StageFetch::AddStageScene(request->package, stageName, ok);
  }
  // Placed before the branch so that the animation stops on success and failure alike.
  SetLoading(false);
  if (!ok) {
    if (Animator* a = errorWindowAnim.get()) a->SetBool("Open", true);
    if (notLoaded) notLoaded();
    co_return;
  }
  // The menu goes only after the stage scene has been added; on every failure path above it stays
  // available.
  if (unloadUI) co_await StageFetch::UnloadScene("UI");
}

}  // namespace bh
