#pragma once
// The embedded ad service: a "video" is a generated full-screen animation of a few seconds
// with a countdown and a close button. Watched to the end it completes; closed before, it is
// skipped. The banner is a strip along the top or the bottom of the screen.
#include <set>
#include <string>

#include "platform/core/Object.h"
#include "platform/services/ServiceFault.h"
#include "platform/services/VideoAds.h"

namespace bh {

class World;
class GameObject;

class LocalVideoAds final : public IVideoAds {
 public:
  struct Options {
    float videoSeconds = 5.0f;
    float latencySeconds = 0.3f;  ///< before a load, an initialization or a failure is answered
    /// Fail: initialization and loads fail; Cancel: every video is closed at once (skipped);
    /// NeverAnswer: calls are taken, nothing is ever reported.
    ServiceFault fault = ServiceFault::None;
  };
  static constexpr const char* PLACEMENTS[] = {"Banner_Android", "Interstitial_Android", "Rewarded_Android"};

  LocalVideoAds(World& world, Options options);
  ~LocalVideoAds() override;

  void SetFault(ServiceFault f) noexcept { options_.fault = f; }
  [[nodiscard]] const Options& options() const noexcept { return options_; }
  /// The player on screen, nullptr when none is.
  [[nodiscard]] GameObject* player() const;
  [[nodiscard]] GameObject* banner() const;
  [[nodiscard]] bool bannerShown() const;
  /// Ends the video on screen as its close button does (skipped before its end).
  void PressClose();

  [[nodiscard]] bool isSupported() const override { return true; }
  [[nodiscard]] std::string platformName() const override { return "Android"; }
  void Initialize(const std::string& gameId, bool testMode, AdsListener listener) override;
  void Load(const std::string& placement, AdsListener listener) override;
  void Show(const std::string& placement, AdsListener listener) override;
  void BannerSetPosition(BannerPosition position) override;
  void BannerShow(const std::string& placement) override;
  void BannerHide() override;

 private:
  void Later(std::function<void()> fn, float delay = -1.0f);
  void Finish(const std::string& placement, AdsShowCompletionState state, const AdsListener& listener);
  void PlaceBanner();

  World& world_;
  Options options_;
  bool initialized_ = false;
  std::set<std::string> loaded_;
  Ref<GameObject> player_;
  Ref<GameObject> banner_;
  BannerPosition bannerPosition_ = BannerPosition::BOTTOM_CENTER;
};

}  // namespace bh
