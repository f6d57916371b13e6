#pragma once
// The life counter: at most ten lives, one more every 600 s below ten. The countdown's
// reference moment lives in the device's key-value store, so that the lives earned while the
// application was closed are credited when the next counter starts.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"
#include "platform/services/LocalClock.h"

namespace bh {

class GameObject;
class Text;

class LivesCountManager : public Component {
 public:
  static constexpr int LIVES_MAX = 10;
  static constexpr int SECONDS_PER_LIFE = 600;
  static constexpr float CATCH_UP_POLL = 0.1f;

  Ref<Text> livesText, timeText;
  Ref<GameObject> timeGroup;  ///< the countdown display; hidden while lives are full
  int maxTime = SECONDS_PER_LIFE;
  float nowTime = 0.0f;  ///< seconds left on the countdown
  bool livesMax = false;
  bool setStart = false;  ///< the catch-up has run
  float fraction = 0.0f;
  float seconds = 0.0f;
  int nowMonth = 0, nowDay = 0, nowHour = 0, nowMinute = 0, nowSecond = 0;
  int nowTotalTime = 0;
  int befMonth = 0, befDay = 0, befHour = 0, befMinute = 0, befSecond = 0;
  int befYear = 0;  ///< 0 for a reference stored without its year
  float befTime = 0.0f;
  int befTotalTime = 0;
  long long disTotalTime = 0;  ///< seconds credited by the catch-up (never negative)
  bool DebugBool = false;
  Ref<GameObject> DebugCheck;

  void Start() override;
  void Update() override;

  void useLives();
  void healLives();
  void SetBefTime();
  void DelBefTime();
  void SetNowTime();
  void DebugSwitch();
  void DebugUse();

  /// The reading as the stored keys count it: month × 2628000 + day × 86400 + hour × 3600 +
  /// minute × 60 + second (no year).
  [[nodiscard]] static int ClockSeconds(int month, int day, int hour, int minute, int second);
  /// Calendar seconds from `from` to `to` (negative when `to` is earlier).
  [[nodiscard]] static long long SecondsBetween(const LocalDateTime& from, const LocalDateTime& to);
  /// The remaining-time text: "00:00" in `pattern` replaced by minutes and seconds.
  [[nodiscard]] static std::string FormatRemaining(const std::string& pattern, float fraction, float seconds);

  static void Reflect(TypeBuilder<LivesCountManager>& b);

 private:
  Sequence CatchUp();
  void RunCatchUp();
  void ShowTimeGroup(bool show);
  void ShowLives();
  void BecomeFull();
  LocalDateTime started_;
};

}  // namespace bh
