/*
 * Fetches a story's package, reads the text in the current language, and hands messages and
 * pictures to the story player. Setting and AfterSetting only choose which story; Load does the
 * work for both. Callers wait for the sequence and then ask loaded(), because a failure ends the
 * sequence normally and shows itself only through the error window and that flag.
 */
#include "menus/StoryList.h"

#include "content/CacheManager.h"
#include "content/StageFetch.h"
#include "content/Utility.h"
#include "menus/StoryPartManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/TextLocalization.h"
#include "player/MainStatusManager.h"

namespace bh {

namespace {
/// Pictures are drawn under the package's name and their own, so a story's pictures replace
/// the last story's.
constexpr const char* PICTURE_ROOT = "storysprite/";
}  // namespace

void StoryList::Reflect(TypeBuilder<StoryList>& b) {
  b.Field("spm", &StoryList::spm)
      .Field("bundleName", &StoryList::bundleName)
      .Field("rootDirName", &StoryList::rootDirName)
      .Field("bundleURL", &StoryList::bundleURL)
      .Field("load_ani", &StoryList::load_ani)
      .Field("m_CRC", &StoryList::m_CRC)
      .Field("errorWindowAnim", &StoryList::errorWindowAnim);
}

void StoryList::DumpExtra(nlohmann::json& out) const {
  out["m_Hash"] = m_Hash.ToString();
  nlohmann::json texts = nlohmann::json::array();
  for (const StoryText& t : storyTexts) texts.push_back({{"storyText", t.storyText}, {"spriteIndex", t.spriteIndex}});
  out["storyTexts"] = std::move(texts);
}

Sequence StoryList::Setting() {
  const MainStatusManager* ms = MainStatusManager::Instance;
  // Without a status manager both default to 1, which selects the tutorial's story.
  const int chapter = ms ? ms->chapter : 1, stage = ms ? ms->stage : 1;
  const bool tutorial = chapter == 1 && stage == 1;
  co_await Load(chapter, stage == 1 ? StoryFile::BEFORE_FIRST : StoryFile::BEFORE_BOSS, tutorial);
}

Sequence StoryList::AfterSetting() {
  const MainStatusManager* ms = MainStatusManager::Instance;
  co_await Load(ms ? ms->chapter : 1, StoryFile::AFTER_BOSS, false);
}

void StoryList::Fail() {
  if (Animator* a = load_ani.get()) a->SetBool("Loading", false);
  if (Animator* a = errorWindowAnim.get()) a->SetBool("Open", true);
}

Sequence StoryList::Load(int chapter, int story, bool tutorial) {
  // Cleared first, so a load that ends early cannot pass for an earlier one's success.
  loaded_ = false;
  if (Animator* a = load_ani.get()) a->SetBool("Loading", true);
  while (!CacheManager::Instance) co_await WaitSeconds(CACHE_POLL_SECONDS);
  // Read only after the wait above, which polls until the manager exists; the storage host, hash
  // and CRC all come from it.
  const CacheManager* cm = CacheManager::Instance;
  bundleName = StoryFile::PackageName(chapter, tutorial);
  bundleURL = Utility::StorageURL(Utility::StorageHost(cm->StorageBuildType()), rootDirName, bundleName);
  if (tutorial) cm->GetTutorialSpriteHashAndCRC(m_Hash, m_CRC);
  else cm->GetStorySpriteHashAndCRC(chapter, m_Hash, m_CRC);
  std::shared_ptr<PackageRequest> request;
  co_await StageFetch::Request(bundleURL, m_Hash, m_CRC, request, nullptr);
  // A package that fails this check ends the load before storyTexts or the stored pictures are
  // touched.
  if (!StageFetch::CheckPackage(request, bundleURL)) {
    Fail();
    co_return;
  }
  const std::shared_ptr<ContentPackage> package = request->package;

  storyTexts.clear();
  std::string lang;
  if (auto* text = world().services().Get<ITextLocalization>()) lang = text->CurrentLanguage();
  if (lang.empty()) lang = FALLBACK_LANGUAGE;
  const std::string asset = StoryFile::TextAssetName(lang, chapter, story);
  const auto text = package->LoadText(asset);
  std::string why;
  // A missing asset and an unreadable one both leave `file` empty; only the second puts a reason
  // in `why`, so the two are logged apart.
  const auto file = text ? StoryFile::Parse(*text, &why) : std::nullopt;
  if (!text) {
    Log::Error("Failed to load asset name:" + asset);
  } else if (!file) {
    Log::Error("Failed to read story " + asset + " of " + bundleURL + ": " + why);
  }
  if (!file) {
    // Without its messages the story cannot run: the player goes back to the map.
    package->Unload(false);
    Fail();
    co_return;
  }
  storyTexts = file->items;

  ContentStore& store = world().content();
  // The old pictures go only once the new text has been read, so a failed load leaves them in the
  // store.
  store.RemoveImages(PICTURE_ROOT);
  std::vector<AssetRef> pictures;
  for (int n = 1; n <= file->pictureCount(); ++n) {
    const std::string name = StoryFile::PictureName(chapter, story, n);
    AssetRef ref;
    if (auto bytes = package->LoadImage(name)) {
      ref.path = bundleName + "/" + name;
      store.PutImage(ref.path, std::move(*bytes));
    } else {
      Log::Error("Failed to load asset name:" + name);
    }
    // Added even when the picture is missing, as an empty reference: the player finds pictures by
    // message number, and a gap would shift all the later ones.
    pictures.push_back(std::move(ref));
  }
  if (StoryPartManager* p = spm.get()) {
    // Messages and pictures are replaced with no wait between them, so the player cannot meet one
    // story's text with another's pictures.
    p->message.clear();
    for (const StoryText& t : storyTexts) p->message.push_back(t.storyText);
    p->steel = std::move(pictures);
  }
  package->Unload(false);
  if (Animator* a = load_ani.get()) a->SetBool("Loading", false);
  // Set last, once the player has its data and the loading sign is off.
  loaded_ = true;
}

}  // namespace bh
