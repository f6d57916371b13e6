/*
 * Keeps one ad manager alive across scenes and turns the ad service's callbacks into flags that
 * other code polls. Awake settles which instance survives, and Start sets the identifiers and
 * launches the delayed initialization. Each Load raises serial_ and clears the four flags; the
 * listeners made by Listener remember the serial they were created with, and Current drops load
 * and completion answers that no longer match. A Show belongs to the latest Load, so the order is
 * load, wait for Rewardset, show, then read the outcome.
 */
#include "economy/AdsManager.h"

#include <cstdlib>

#include "content/CacheManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/WorldStatics.h"

namespace bh {

AdsManager* AdsManager::Instance = nullptr;
namespace {
// Registers the pointer with its null starting value as per-world static state; the constant
// exists only so that the call runs during static initialization.
[[maybe_unused]] const bool setAside = RegisterWorldStatic(AdsManager::Instance, static_cast<AdsManager*>(nullptr));
}  // namespace
std::vector<std::function<void(const std::string&)>> AdsManager::OnDebugLog;

// The instance is taken on waking, as the other long-lived managers do, so that a scene
// loaded before the first frame (a direct run) does not take this one with it.
void AdsManager::Awake() {
  // A duplicate destroys its own object and leaves Instance alone. The checks against this in
  // Start and OnDestroy keep it from initializing the service or clearing the survivor's pointer.
  if (Instance && Instance != this) {
    world().Destroy(&gameObject());
    return;
  }
  Instance = this;
  // Persistence is requested for the topmost ancestor, so everything under that root outlives the
  // scene together with this object.
  GameObject* root = &gameObject();
  while (root->parent()) root = root->parent();
  world().DontDestroyOnLoad(*root);
}

void AdsManager::Start() {
  const char* id = std::getenv("BRINDLEHOP_ADS_GAME_ID");
  // This and the placements below are assigned unconditionally, so values put into those fields
  // before Start are replaced.
  gameID = id && *id ? id : DEFAULT_GAME_ID;
  BANNER_PLACEMENT = "Banner_Android";
  VIDEO_PLACEMENT = "Interstitial_Android";
  REWARDED_VIDEO_PLACEMENT = "Rewarded_Android";
  if (Instance == this) StartSequence(InitializeWhenReady());
}

void AdsManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Checks every INIT_POLL seconds for a CacheManager instance, then turns testMode off before
// Initialize passes it to the service.
Sequence AdsManager::InitializeWhenReady() {
  while (!CacheManager::Instance) co_await WaitSeconds{INIT_POLL};
  testMode = false;
  Initialize();
}

IVideoAds* AdsManager::Service() {
  IVideoAds* s = world().services().Get<IVideoAds>();
  if (!s) Log::Warning("AdsManager: no video-ad service in this program");
  return s;
}

// If a second Load has raised serial_ to 2, an answer created under serial 1 is logged and refused
// here, so it cannot set a flag for the newer request.
bool AdsManager::Current(unsigned serial, const std::string& what) {
  if (serial == serial_) return true;
  DebugLog("Ignored a late answer: " + what);
  return false;
}

AdsListener AdsManager::Listener(unsigned serial) {
  // The service may hold these callbacks longer than the manager lives, so each one captures a Ref
  // and checks it before touching a member.
  Ref<AdsManager> self(this);
  AdsListener l;
  // The initialization callbacks skip the serial check: a Load made before the service is ready
  // must not cause its answer to be dropped.
  l.initializationComplete = [self] {
    if (AdsManager* m = self.get()) {
      m->initialized_ = true;
      m->DebugLog("Init Success");
    }
  };
  l.initializationFailed = [self](const std::string& error, const std::string& message) {
    if (AdsManager* m = self.get()) m->DebugLog("Init Failed: [" + error + "]: " + message);
  };
  l.adLoaded = [self, serial](const std::string& placement) {
    AdsManager* m = self.get();
    if (!m || !m->Current(serial, "loaded " + placement)) return;
    m->Rewardset = true;
    m->DebugLog("Load Success: " + placement);
  };
  l.failedToLoad = [self, serial](const std::string& placement, const std::string& error, const std::string& message) {
    AdsManager* m = self.get();
    if (!m || !m->Current(serial, "load failure of " + placement)) return;
    m->Rewardmiss = true;
    m->DebugLog("Load Failed: [" + error + ":" + placement + "] " + message);
  };
  l.showFailure = [self](const std::string& placement, const std::string& error, const std::string& message) {
    if (AdsManager* m = self.get()) m->DebugLog("Show Failed: [" + error + ":" + placement + "] " + message);
  };
  l.showStart = [self](const std::string& placement) {
    if (AdsManager* m = self.get()) m->DebugLog("Show Start: " + placement);
  };
  l.showClick = [self](const std::string& placement) {
    if (AdsManager* m = self.get()) m->DebugLog("Show Click: " + placement);
  };
  // COMPLETED is the one state that raises RewardSuccess; any other state raises RewardSuspension,
  // so a skipped ad earns nothing.
  l.showComplete = [self, serial](const std::string& placement, AdsShowCompletionState state) {
    AdsManager* m = self.get();
    if (!m || !m->Current(serial, "show complete of " + placement)) return;
    m->DebugLog(std::string("Show Complete: ") + ToString(state) + " " + placement);
    if (state == AdsShowCompletionState::COMPLETED) {
      m->DebugLog("true");
      m->RewardSuccess = true;
    } else {
      m->DebugLog("non");
      m->RewardSuspension = true;
    }
  };
  return l;
}

void AdsManager::Initialize() {
  IVideoAds* s = Service();
  if (!s) return;
  if (s->isSupported()) DebugLog(s->platformName() + " supported by Advertisement");
  s->Initialize(gameID, testMode, Listener(serial_));
}

void AdsManager::Load(const std::string& placement) {
  // A new request: whatever an earlier one still reports is stale, and an outcome left from
  // a flow that gave up must not reward this one.
  ++serial_;
  Rewardset = Rewardmiss = RewardSuccess = RewardSuspension = false;
  if (IVideoAds* s = Service()) s->Load(placement, Listener(serial_));
}

void AdsManager::Show(const std::string& placement) {
  // serial_ is not raised here, which ties the show to the load before it. A Load made while the
  // ad is running turns its completion into a late answer.
  if (IVideoAds* s = Service()) s->Show(placement, Listener(serial_));
}

void AdsManager::LoadNonRewardedAd() { Load(VIDEO_PLACEMENT); }
void AdsManager::ShowNonRewardedAd() { Show(VIDEO_PLACEMENT); }
void AdsManager::LoadRewardedAd() { Load(REWARDED_VIDEO_PLACEMENT); }

void AdsManager::ShowRewardedAd() {
  // Drops a suspension left by an earlier show, which a polling flow would otherwise take for the
  // outcome of this one.
  RewardSuspension = false;
  Show(REWARDED_VIDEO_PLACEMENT);
}

void AdsManager::ToggleBanner() {
  IVideoAds* s = Service();
  // The wanted state flips before the service check, so it changes even when no banner can be
  // shown or hidden.
  showBanner = !showBanner;
  if (!s) return;
  if (!showBanner) {
    s->BannerHide();
  } else {
    s->BannerSetPosition(bannerPosition);
    s->BannerShow(BANNER_PLACEMENT);
  }
}

void AdsManager::DebugLog(std::string msg) {
  // Listeners run in the order they were added, before the line reaches the log. They must not add
  // or remove entries of OnDebugLog while being called, as that would invalidate this loop.
  for (const auto& l : OnDebugLog)
    if (l) l(msg);
  Log::Info(msg);
}

void AdsManager::Reflect(TypeBuilder<AdsManager>& b) {
  b.Field("gameID", &AdsManager::gameID)
      .Field("BANNER_PLACEMENT", &AdsManager::BANNER_PLACEMENT)
      .Field("VIDEO_PLACEMENT", &AdsManager::VIDEO_PLACEMENT)
      .Field("REWARDED_VIDEO_PLACEMENT", &AdsManager::REWARDED_VIDEO_PLACEMENT)
      .Field("bannerPosition", &AdsManager::bannerPosition)
      .Field("testMode", &AdsManager::testMode)
      .Field("showBanner", &AdsManager::showBanner)
      .Field("Rewardset", &AdsManager::Rewardset)
      .Field("Rewardmiss", &AdsManager::Rewardmiss)
      .Field("RewardSuccess", &AdsManager::RewardSuccess)
      .Field("RewardSuspension", &AdsManager::RewardSuspension)
      .Operation("Initialize", &AdsManager::Initialize)
      .Operation("ToggleBanner", &AdsManager::ToggleBanner)
      .Operation("LoadRewardedAd", &AdsManager::LoadRewardedAd)
      .Operation("ShowRewardedAd", &AdsManager::ShowRewardedAd)
      .Operation("LoadNonRewardedAd", &AdsManager::LoadNonRewardedAd)
      .Operation("ShowNonRewardedAd", &AdsManager::ShowNonRewardedAd)
      .Operation("OnGameIDFieldChanged", &AdsManager::OnGameIDFieldChanged)
      .Operation("ToggleTestMode", &AdsManager::ToggleTestMode)
      .Operation("DebugLog", &AdsManager::DebugLog);
}

}  // namespace bh
