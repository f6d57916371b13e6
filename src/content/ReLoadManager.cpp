/*
 * Retries the current stage as soon as its scene starts, and again on each call of Retry.
 * In-application chapters are loaded directly by scene name; downloaded ones go through Reload,
 * which fetches the package, adds the stage scene and then removes this scene. The fetching steps
 * come from StageFetch, and the hash and CRC from CacheManager.
 */
#include "content/ReLoadManager.h"

#include "content/CacheManager.h"
#include "content/StageFetch.h"
#include "content/Utility.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "player/MainStatusManager.h"

namespace bh {

namespace {
// Chapters below this one load by scene name without a fetch, so chapter 2, stage 4 becomes the
// scene "2-4".
constexpr int FIRST_DOWNLOADED_CHAPTER = 3;
constexpr int LAST_CHAPTER = 10;
}  // namespace

void ReLoadManager::Reflect(TypeBuilder<ReLoadManager>& b) {
  b.Field("bundleURL", &ReLoadManager::bundleURL)
      .Field("stageName", &ReLoadManager::stageName)
      .Field("m_CRC", &ReLoadManager::m_CRC)
      .Field("load_ani", &ReLoadManager::load_ani)
      .Operation("Retry", &ReLoadManager::Retry);
}

void ReLoadManager::DumpExtra(nlohmann::json& out) const { out["m_Hash"] = m_Hash.ToString(); }

void ReLoadManager::StartLoad() {
  if (Animator* a = load_ani.get()) a->SetBool("Loading", true);
}

void ReLoadManager::EndLoad() {
  if (Animator* a = load_ani.get()) a->SetBool("Loading", false);
}

void ReLoadManager::Retry() {
  StartLoad();
  MainStatusManager* m = MainStatusManager::Instance;
  if (!m) {
    Log::Error("ReLoadManager: no MainStatusManager, nothing to retry");
    return;
  }
  // Copied now and passed by value, so the retry keeps its target even if the current chapter or
  // stage changes while it waits.
  const int chapter = m->chapter, stage = m->stage;
  if (chapter < FIRST_DOWNLOADED_CHAPTER) {
    // The active scene here is "ReLoadScene" itself: loading it again would retry forever,
    // so the in-application stage is loaded by its own name instead.
    world().LoadSceneAsync(StageFetch::ChapterSceneName(chapter, stage), LoadSceneMode::Single);
  } else if (chapter <= LAST_CHAPTER) {
    StartSequence(Reload(Kind::Chapter, chapter, stage));
  } else if (chapter == Utility::BONUS_STAGE_CHAPTER_NUM) {
    StartSequence(Reload(Kind::Bonus, chapter, stage));
  }
}

// Waits only for the manager to exist, not for Reloaded, because a retry starts no configuration
// reload of its own.
Sequence ReLoadManager::Reload(Kind kind, int chapter, int stage) {
  while (!CacheManager::Instance) co_await WaitSeconds(INSTANCE_POLL_SECONDS);
  CacheManager* cm = CacheManager::Instance;
  if (kind == Kind::Chapter) {
    bundleURL = StageFetch::ChapterURL(chapter);
    // The result is ignored: without a table entry both values are zero and the fetch goes ahead
    // with them.
    cm->GetStageHashAndCRC(chapter, m_Hash, m_CRC);
  } else {
    bundleURL = StageFetch::BonusURL(stage);
    cm->GetBonusStageHash(stage, m_Hash, m_CRC);
  }
  std::shared_ptr<PackageRequest> request;
  co_await StageFetch::Request(bundleURL, m_Hash, m_CRC, request, nullptr);
  if (kind == Kind::Chapter) Log::Info(bundleURL + m_Hash.ToString() + std::to_string(m_CRC));
  if (!StageFetch::CheckPackage(request, bundleURL)) co_return;  // stays loading
  stageName = kind == Kind::Chapter ? StageFetch::ChapterSceneName(chapter, stage) : StageFetch::BonusSceneName(stage);
  bool loaded = false;
  co_await StageFetch::AddStageScene(request->package, stageName, loaded);
  if (!loaded) co_return;
  // The animation is stopped and this scene unloaded only once the stage scene is in. Unloading
  // comes last because this component lives in that scene.
  EndLoad();
  co_await StageFetch::UnloadScene(SCENE_NAME);
}

}  // namespace bh
