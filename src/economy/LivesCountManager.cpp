// Elapsed time is counted by the calendar from the stored reading (with its year), not by the
// month-as-2628000-s count: that count runs backwards over a month or year end and forwards by
// hours over a 30-day month's end. A clock that reads earlier than the reference credits
// nothing and takes nothing: the countdown carries on from what was left, restarted from now.
#include "economy/LivesCountManager.h"

#include <algorithm>
#include <cmath>

#include "online/DatabaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"
#include "player/MainStatusManager.h"

namespace bh {

namespace {
constexpr const char* BEF_MONTH = "befMonth";
constexpr const char* BEF_DAY = "befDay";
constexpr const char* BEF_HOUR = "befHour";
constexpr const char* BEF_MINUTE = "befMinute";
constexpr const char* BEF_SECOND = "befSecond";
constexpr const char* BEF_YEAR = "befYear";
constexpr const char* BEF_TIME = "befTime";
constexpr const char* DEBUG_BOOL = "DebugBool";
constexpr const char* REMAIN_TIME_KEY = "LIFE_RECOVERY_REMAIN_TIME";
constexpr const char* CLOCK_PLACEHOLDER = "00:00";

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, int m, int d) {
  // January and February are counted as months of the year before, so that a leap day falls at the
  // end of the counting year and the month formula needs no leap case.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years hold 146097 days, and 719468 moves day 0 to 1970-01-01: that date gives era 4, yoe
  // 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// No zone offset enters here, so the result suits differences between two local readings, not an
// absolute time.
long long EpochSeconds(const LocalDateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600LL + t.minute * 60LL + t.second;
}

// Null until DatabaseManager and its player data exist, so callers have to test the result.
PlayerData* Record() {
  DatabaseManager* m = DatabaseManager::Instance;
  return m && m->playerData ? &*m->playerData : nullptr;
}

std::string Whole(float v) { return std::to_string(static_cast<long long>(v)); }
}  // namespace

// The largest reading, 31 December 23:59:59, gives 34300799, which an int holds easily.
int LivesCountManager::ClockSeconds(int month, int day, int hour, int minute, int second) {
  return month * 2628000 + day * 86400 + hour * 3600 + minute * 60 + second;
}

// Going through day numbers keeps year ends right: from 31 December 23:59:50 to 1 January 00:00:10
// is 20 s.
long long LivesCountManager::SecondsBetween(const LocalDateTime& from, const LocalDateTime& to) {
  return EpochSeconds(to) - EpochSeconds(from);
}

std::string LivesCountManager::FormatRemaining(const std::string& pattern, float fraction, float seconds) {
  // Both parts arrive already floored and are padded to two digits: 125.4 s left comes in as 2 and
  // 5 and gives "02:05".
  const std::string clock =
      std::string(fraction < 10 ? "0" : "") + Whole(fraction) + (seconds < 10 ? ":0" : ":") + Whole(seconds);
  if (pattern.empty()) return clock;
  std::string out = pattern;
  // Only the first placeholder is replaced, and 5 is its length; a pattern without one is returned
  // unchanged.
  if (auto at = out.find(CLOCK_PLACEHOLDER); at != std::string::npos) out.replace(at, 5, clock);
  return out;
}

void LivesCountManager::Start() {
  // This one reading is the end point of the catch-up, even if the player record arrives later.
  started_ = LocalNow();
  nowMonth = started_.month;
  nowDay = started_.day;
  nowHour = started_.hour;
  nowMinute = started_.minute;
  nowSecond = started_.second;
  IKeyValueStore& kv = Prefs();
  // Missing keys read as 0, and month 0 is how RunCatchUp recognizes that no reference was stored.
  befMonth = kv.GetInt(BEF_MONTH, 0);
  befDay = kv.GetInt(BEF_DAY, 0);
  befHour = kv.GetInt(BEF_HOUR, 0);
  befMinute = kv.GetInt(BEF_MINUTE, 0);
  befSecond = kv.GetInt(BEF_SECOND, 0);
  befYear = kv.GetInt(BEF_YEAR, 0);
  befTime = kv.GetFloat(BEF_TIME, 0.0f);
  maxTime = SECONDS_PER_LIFE;
  MainStatusManager* status = MainStatusManager::Instance;
  // debugLives lets one counter load the stored flag; while it stays set, later counters keep
  // their own DebugBool.
  if (DebugCheck && status && !status->debugLives) {
    DebugBool = kv.GetInt(DEBUG_BOOL, 0) == 1;
    DebugCheck->SetActive(DebugBool);
    status->debugLives = true;
  }
  StartSequence(CatchUp());
}

// RunCatchUp dereferences the record without a test, so it may only run after this loop has seen
// one.
Sequence LivesCountManager::CatchUp() {
  while (!Record()) co_await WaitSeconds{CATCH_UP_POLL};
  RunCatchUp();
}

void LivesCountManager::RunCatchUp() {
  PlayerData& p = *Record();
  if (p.life == LIVES_MAX) livesMax = true;
  ShowTimeGroup(!livesMax);
  const bool validReference = befMonth >= 1 && befMonth <= 12 && befDay >= 1 && befDay <= 31;
  if (befMonth != 0 && !validReference)
    Log::Warning("LivesCountManager: stored reference moment " + std::to_string(befMonth) + "/" +
                 std::to_string(befDay) + " is not a date; the countdown starts afresh");
  if (validReference) {
    nowTotalTime = ClockSeconds(nowMonth, nowDay, nowHour, nowMinute, nowSecond);
    befTotalTime = ClockSeconds(befMonth, befDay, befHour, befMinute, befSecond);
    // A reference stored without its year is taken to be of this year.
    const LocalDateTime bef{befYear != 0 ? befYear : started_.year, befMonth, befDay, befHour, befMinute, befSecond};
    const long long elapsed = SecondsBetween(bef, started_);
    if (elapsed < 0)
      Log::Info("LivesCountManager: the clock reads " + std::to_string(-elapsed) +
                " s before the reference moment; nothing credited");
    disTotalTime = std::max(0LL, elapsed);
    // What was left at the reference, within one countdown (a stored value can be anything).
    nowTime = std::isfinite(befTime) ? std::min(befTime, static_cast<float>(maxTime)) : static_cast<float>(maxTime);
    if (disTotalTime > 0) {
      // With 3 lives, 200 s left and 1500 s elapsed, 2 whole periods give 5 lives; the remaining
      // 300 s bring nowTime to -100, which earns a sixth life and leaves 500 s.
      const long long earned = disTotalTime / SECONDS_PER_LIFE;
      // The sum is capped while still 64-bit, so a very long absence cannot overflow the int; 11
      // is just enough to trigger the full case below.
      p.life = static_cast<int>(std::min<long long>(p.life + earned, LIVES_MAX + 1LL));
      nowTime -= static_cast<float>(disTotalTime % SECONDS_PER_LIFE);
      if (nowTime < 0.0f) {
        p.life += 1;
        nowTime += static_cast<float>(SECONDS_PER_LIFE);
      }
      if (p.life > LIVES_MAX) {
        p.life = LIVES_MAX;
        BecomeFull();
      }
    }
  } else if (!livesMax) {
    nowTime = static_cast<float>(SECONDS_PER_LIFE);
  }
  // A full counter's reference holds a whole countdown: a life taken from full by any writer
  // then waits its 600 s from this moment instead of coming back at the next start.
  if (livesMax) nowTime = static_cast<float>(maxTime);
  // Placed after the crediting so that debug mode overrides it: the counter starts from 0 lives
  // with a whole countdown.
  if (DebugBool) {
    p.life = 0;
    livesMax = false;
    ShowTimeGroup(true);
    nowTime = static_cast<float>(SECONDS_PER_LIFE);
  }
  // The reference moves to the present together with what is left; keeping the old one would
  // credit the same seconds again at the next start.
  SetBefTime();
  p.SaveLife();
  ShowLives();
  // From here on Update may count down, since nowTime now holds a valid remainder.
  setStart = true;
}

void LivesCountManager::Update() {
  PlayerData* p = Record();
  if (!p) return;
  // Other code writes the record too, for example ItemWindowManager::Use with 11, so the limit is
  // enforced here on every frame that has a record.
  if (p->life >= LIVES_MAX) {
    p->life = LIVES_MAX;
    if (Text* t = livesText.get()) t->SetText(std::to_string(LIVES_MAX));
    BecomeFull();
  }
  if (livesMax || !setStart) return;
  nowTime -= world().time().deltaTime;
  fraction = std::floor(nowTime / 60.0f);
  seconds = std::floor(std::fmod(nowTime, 60.0f));
  if (Text* t = timeText.get()) t->SetText(FormatRemaining(Localize(REMAIN_TIME_KEY), fraction, seconds));
  // Both floored parts reach 0 once less than a second is left, so the life comes at 0.9 s, for
  // instance, when the display reads 00:00.
  if (fraction <= 0.0f && seconds <= 0.0f) {
    p->life += 1;
    p->SaveLife();
    if (p->life == LIVES_MAX) {
      BecomeFull();
    } else {
      // nowTime must be reset before SetBefTime, which stores it as the remainder belonging to the
      // new reference.
      nowTime = static_cast<float>(SECONDS_PER_LIFE);
      SetBefTime();
    }
    ShowLives();
  }
}

void LivesCountManager::useLives() {
  PlayerData* p = Record();
  if (!p) {
    Log::Warning("LivesCountManager: useLives without a player record");
    return;
  }
  if (p->life <= 0) {
    Log::Warning("LivesCountManager: useLives with no life left; nothing taken");
    return;
  }
  p->life -= 1;
  p->SaveLife();
  // Only the step from 10 to 9 starts a countdown. Going from 7 to 6 leaves the running one alone,
  // so spending a life never costs the player time already waited.
  if (p->life == LIVES_MAX - 1) {
    livesMax = false;
    nowTime = static_cast<float>(SECONDS_PER_LIFE);
    ShowTimeGroup(true);
    SetBefTime();
  }
  ShowLives();
}

void LivesCountManager::healLives() {
  PlayerData* p = Record();
  if (!p) {
    Log::Warning("LivesCountManager: healLives without a player record");
    return;
  }
  // The running countdown is kept, so the next timed life is not delayed. A heal at ten makes
  // eleven, which the next Update cuts back.
  p->life += 1;
  p->SaveLife();
  if (p->life == LIVES_MAX) BecomeFull();
  ShowLives();
}

// Date and remainder form a pair: the catch-up subtracts the time since this moment from befTime.
// The fields and the stored keys are updated together.
void LivesCountManager::SetBefTime() {
  const LocalDateTime t = LocalNow();
  befYear = t.year;
  befMonth = t.month;
  befDay = t.day;
  befHour = t.hour;
  befMinute = t.minute;
  befSecond = t.second;
  befTime = nowTime;
  IKeyValueStore& kv = Prefs();
  kv.SetInt(BEF_MONTH, befMonth);
  kv.SetInt(BEF_DAY, befDay);
  kv.SetInt(BEF_HOUR, befHour);
  kv.SetInt(BEF_MINUTE, befMinute);
  kv.SetInt(BEF_SECOND, befSecond);
  kv.SetInt(BEF_YEAR, befYear);
  kv.SetFloat(BEF_TIME, befTime);
  kv.Save();
}

// befTime stays stored, which does no harm: without a month the catch-up finds no reference and
// does not read it.
void LivesCountManager::DelBefTime() {
  IKeyValueStore& kv = Prefs();
  for (const char* k : {BEF_MONTH, BEF_DAY, BEF_HOUR, BEF_MINUTE, BEF_SECOND, BEF_YEAR}) kv.DeleteKey(k);
  kv.Save();
}

// Stores the reading taken in Start, not the time of the call.
void LivesCountManager::SetNowTime() {
  IKeyValueStore& kv = Prefs();
  kv.SetInt("nowMonth", nowMonth);
  kv.SetInt("nowDay", nowDay);
  kv.SetInt("nowHour", nowHour);
  kv.SetInt("nowMinute", nowMinute);
  kv.SetInt("nowSecond", nowSecond);
  kv.Save();
}

// Switching changes no lives at once; the flag acts in RunCatchUp, and it is stored as 1 or 0 for
// a later Start.
void LivesCountManager::DebugSwitch() {
  DebugBool = !DebugBool;
  if (DebugCheck) DebugCheck->SetActive(DebugBool);
  Prefs().SetInt(DEBUG_BOOL, DebugBool ? 1 : 0);
  Prefs().Save();
}

void LivesCountManager::DebugUse() {
  PlayerData* p = Record();
  if (!p) return;
  p->life -= 1;
  p->SaveLife();
  ShowLives();
}

void LivesCountManager::ShowTimeGroup(bool show) {
  if (timeGroup) timeGroup->SetActive(show);
}

void LivesCountManager::ShowLives() {
  if (const PlayerData* p = Record())
    if (Text* t = livesText.get()) t->SetText(std::to_string(p->life));
}

// Update calls this on each frame while lives are full, so it has to remain repeatable. Setting
// livesMax is what stops the countdown; useLives clears it again.
void LivesCountManager::BecomeFull() {
  livesMax = true;
  ShowTimeGroup(false);
  DelBefTime();
}

void LivesCountManager::Reflect(TypeBuilder<LivesCountManager>& b) {
  b.Field("livesText", &LivesCountManager::livesText)
      .Field("timeText", &LivesCountManager::timeText)
      .Field("timeGroup", &LivesCountManager::timeGroup)
      .Field("maxTime", &LivesCountManager::maxTime)
      .Field("nowTime", &LivesCountManager::nowTime)
      .Field("livesMax", &LivesCountManager::livesMax)
      .Field("setStart", &LivesCountManager::setStart)
      .Field("fraction", &LivesCountManager::fraction)
      .Field("seconds", &LivesCountManager::seconds)
      .Field("befTime", &LivesCountManager::befTime)
      .Field("DebugBool", &LivesCountManager::DebugBool)
      .Field("DebugCheck", &LivesCountManager::DebugCheck)
      .Operation("useLives", &LivesCountManager::useLives)
      .Operation("healLives", &LivesCountManager::healLives)
      .Operation("SetBefTime", &LivesCountManager::SetBefTime)
      .Operation("DelBefTime", &LivesCountManager::DelBefTime)
      .Operation("SetNowTime", &LivesCountManager::SetNowTime)
      .Operation("DebugSwitch", &LivesCountManager::DebugSwitch)
      .Operation("DebugUse", &LivesCountManager::DebugUse);
}

}  // namespace bh
