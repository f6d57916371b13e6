#pragma once
// The one ad wrapper of the run: initializes the video-ad service once the start-up has
// fetched its configuration, loads and shows ads by placement, and turns the service's
// answers into the four outcome flags every reward flow polls and clears.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"
#include "platform/services/VideoAds.h"
BH_ENUM_NAMES(bh::BannerPosition, {bh::BannerPosition::TOP_CENTER, "TOP_CENTER"},
              {bh::BannerPosition::BOTTOM_CENTER, "BOTTOM_CENTER"});

namespace bh {

class AdsManager : public Component {
 public:
  static AdsManager* Instance;
  /// Listeners of every log line of the ads component.
  static std::vector<std::function<void(const std::string&)>> OnDebugLog;
  /// The game identifier when no setting (BRINDLEHOP_ADS_GAME_ID) gives one.
  static constexpr const char* DEFAULT_GAME_ID = "4752619";
  static constexpr float INIT_POLL = 0.1f;

  std::string gameID;
  std::string BANNER_PLACEMENT;
  std::string VIDEO_PLACEMENT;
  std::string REWARDED_VIDEO_PLACEMENT;
  BannerPosition bannerPosition = BannerPosition::BOTTOM_CENTER;
  bool testMode = true;
  bool showBanner = false;
  bool Rewardset = false;
  bool Rewardmiss = false;
  bool RewardSuccess = false;
  bool RewardSuspension = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Initialize();
  void ToggleBanner();
  void LoadRewardedAd();
  void ShowRewardedAd();
  void LoadNonRewardedAd();
  void ShowNonRewardedAd();
  void OnGameIDFieldChanged(std::string text) { gameID = std::move(text); }
  void ToggleTestMode(bool on) { testMode = on; }
  void DebugLog(std::string msg);

  /// The initialization has been answered as complete.
  [[nodiscard]] bool initialized() const noexcept { return initialized_; }

  static void Reflect(TypeBuilder<AdsManager>& b);

 private:
  Sequence InitializeWhenReady();
  IVideoAds* Service();
  void Load(const std::string& placement);
  void Show(const std::string& placement);
  /// Listeners that act only while `serial` is still the latest request: an answer that
  /// comes after a newer load (a late or repeated answer) changes no flag.
  AdsListener Listener(unsigned serial);
  bool Current(unsigned serial, const std::string& what);

  unsigned serial_ = 0;
  bool initialized_ = false;
};

}  // namespace bh
