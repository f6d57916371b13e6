#pragma once
// The video advertising service: initialize with a game identifier, load and show ads by
// placement, a banner. Every answer arrives later on the main loop, through the listener
// given with the call.
#include <functional>
#include <string>

namespace bh {

enum class AdsShowCompletionState { COMPLETED, SKIPPED, UNKNOWN };
enum class BannerPosition { TOP_CENTER, BOTTOM_CENTER };

/// What the service calls back. Any member may be left empty.
struct AdsListener {
  std::function<void()> initializationComplete;
  std::function<void(const std::string& error, const std::string& message)> initializationFailed;
  std::function<void(const std::string& placement)> adLoaded;
  std::function<void(const std::string& placement, const std::string& error, const std::string& message)> failedToLoad;
  std::function<void(const std::string& placement, const std::string& error, const std::string& message)> showFailure;
  std::function<void(const std::string& placement)> showStart;
  std::function<void(const std::string& placement)> showClick;
  std::function<void(const std::string& placement, AdsShowCompletionState state)> showComplete;
};

class IVideoAds {
 public:
  virtual ~IVideoAds() = default;
  [[nodiscard]] virtual bool isSupported() const = 0;
  /// The platform's name as logs show it ("Android").
  [[nodiscard]] virtual std::string platformName() const = 0;
  virtual void Initialize(const std::string& gameId, bool testMode, AdsListener listener) = 0;
  virtual void Load(const std::string& placement, AdsListener listener) = 0;
  virtual void Show(const std::string& placement, AdsListener listener) = 0;
  virtual void BannerSetPosition(BannerPosition position) = 0;
  virtual void BannerShow(const std::string& placement) = 0;
  virtual void BannerHide() = 0;
};

[[nodiscard]] const char* ToString(AdsShowCompletionState s) noexcept;

}  // namespace bh
