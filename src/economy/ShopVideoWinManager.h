#pragma once
// The shop's free-diamond video window: one diamond per completed video, once every 5 hours.
// The moment of the last reward is kept in the device keys "vidMonth" ... "vidSecond" (and
// "vidYear", so the wait is counted by the calendar, as the lives count theirs).
#include <string>

#include "online/SimpleWindow.h"
#include "platform/services/LocalClock.h"

namespace bh {

class Animator;
class Button;
class Image;
class Text;
class ShopConfWinManager;

class ShopVideoWinManager : public SimpleWindow {
 public:
  static constexpr int FREE_DIAMOND_CHARGE = 1;
  static constexpr int WAIT_SECONDS = 18000;

  Ref<Text> ItemName;
  Ref<Image> IconImage, CurrencyBackImage;
  Ref<Text> priceText;
  bool videoCharge = false;
  bool DebugBool = false;
  Ref<ShopConfWinManager> scwm;
  Ref<Text> timeDownText;
  Ref<Button> playButton;
  Ref<Animator> load_ani;
  int nowMonth = 0, nowDay = 0, nowHour = 0, nowMinute = 0, nowSecond = 0, nowTotalTime = 0;
  int befMonth = 0, befDay = 0, befHour = 0, befMinute = 0, befSecond = 0;
  int befYear = 0;  ///< 0 for a moment stored without its year
  float befTime = 0.0f;
  int befTotalTime = 0;
  long long disTotalTime = 0;

  void Start() override;
  void Update() override { ShowTime(); }
  /// Ignored while a video of this window is under way or none may be watched now.
  void Buy();
  void StartLoad();
  void EndLoad();
  void SetBefTime();
  void ShowTime();
  /// "HH:MM:SS" of `remaining` seconds (each part with a leading 0 below 10).
  [[nodiscard]] static std::string FormatRemaining(long long remaining);

  static void Reflect(TypeBuilder<ShopVideoWinManager>& b);

 private:
  void Finish(bool completed);
  bool watching_ = false;
};

}  // namespace bh
