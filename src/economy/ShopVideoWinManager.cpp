/*
 * Runs the wait between free diamonds and pays one out after a completed video. Start loads the
 * last reward's moment from the preferences; ShowTime then compares it with the local clock on
 * every update and sets the countdown, videoCharge and the play button. Buy starts a video and
 * Finish receives its outcome, pays or reports a suspension, and closes the window. The stored
 * moment has to be loaded before ShowTime runs, because month 0 reads as no reward yet.
 */
#include "economy/ShopVideoWinManager.h"

#include "economy/LivesCountManager.h"
#include "economy/ShopConfWinManager.h"
#include "menus/VideoOffer.h"
#include "online/DatabaseManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Analytics.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh {

namespace {
// The order is shared with the arrays in Start and SetBefTime, which pair keys and values by
// index. Changing it in one place alone would mix up the stored parts.
constexpr const char* KEYS[] = {"vidMonth", "vidDay", "vidHour", "vidMinute", "vidSecond"};
constexpr const char* YEAR_KEY = "vidYear";
constexpr const char* TIME_KEY = "vidTime";

std::string TwoDigits(long long v) { return (v < 10 ? "0" : "") + std::to_string(v); }
}  // namespace

void ShopVideoWinManager::Start() {
  IKeyValueStore& kv = Prefs();
  int* fields[] = {&befMonth, &befDay, &befHour, &befMinute, &befSecond};
  // A missing key gives 0, so a device without a stored reward ends up with befMonth 0, which
  // ShowTime takes as free to watch.
  for (int i = 0; i < 5; ++i) *fields[i] = kv.GetInt(KEYS[i], 0);
  befYear = kv.GetInt(YEAR_KEY, 0);
  befTime = kv.GetFloat(TIME_KEY, 0.0f);
}

std::string ShopVideoWinManager::FormatRemaining(long long r) {
  // For 17999 seconds, r / 3600 is 4 and q is 3599, which gives 59 minutes and 59 seconds:
  // "04:59:59".
  const long long q = r % 3600;
  return TwoDigits(r / 3600) + ":" + TwoDigits(q / 60) + ":" + TwoDigits(q % 60);
}

void ShopVideoWinManager::ShowTime() {
  const LocalDateTime now = LocalNow();
  nowMonth = now.month, nowDay = now.day, nowHour = now.hour, nowMinute = now.minute, nowSecond = now.second;
  nowTotalTime = LivesCountManager::ClockSeconds(nowMonth, nowDay, nowHour, nowMinute, nowSecond);
  // Real months start at 1, so 0 can only mean that no moment is stored: no countdown, and the
  // video is available at once.
  if (befMonth == 0) {
    if (Text* t = timeDownText.get()) t->SetText("");
    videoCharge = true;
  } else {
    befTotalTime = LivesCountManager::ClockSeconds(befMonth, befDay, befHour, befMinute, befSecond);
    // Counted by the calendar: the yearless count runs backwards over a month's end. A clock
    // reading earlier than the moment (set back) gives nothing and restarts the wait from now.
    const LocalDateTime bef{befYear > 0 ? befYear : now.year, befMonth, befDay, befHour, befMinute, befSecond};
    // A moment stored without a year is taken to lie in the current one.
    disTotalTime = LivesCountManager::SecondsBetween(bef, now);
    if (disTotalTime < 0) {
      Log::Warning("ShopVideoWinManager: the clock reads earlier than the last free diamond; the wait starts again");
      // Also writes the new moment to the preferences, so the restarted wait survives leaving the
      // game. With the distance set to 0 the label starts again at "05:00:00".
      SetBefTime();
      disTotalTime = 0;
    }
    // With 3600 seconds gone, r is 14400 and the label shows "04:00:00"; at 0 or below the label
    // is emptied.
    const long long r = WAIT_SECONDS - disTotalTime;
    if (disTotalTime > WAIT_SECONDS) videoCharge = true;
    else if (disTotalTime < WAIT_SECONDS) videoCharge = false;
    if (Text* t = timeDownText.get()) t->SetText(r > 0 ? Localize("REMAIN_TIME") + Localize("VALUE_SEPARATOR") + FormatRemaining(r) : "");
  }
  // Comes after the wait has been judged, so the debug switch overrides it.
  if (DebugBool) videoCharge = true;
  if (Button* b = playButton.get()) b->interactable = videoCharge && !watching_;
}

void ShopVideoWinManager::Buy() {
  if (watching_ || !videoCharge || !isOpen()) return;
  // Set before the video is requested, so that an outcome reported at once can clear it in Finish
  // without being overwritten here.
  watching_ = true;
  StartLoad();
  // The callback holds a Ref and checks it, because the window may be gone by the time the video
  // ends; the outcome is then dropped.
  Ref<ShopVideoWinManager> self(this);
  video::Watch(*this, [self](video::Outcome o) {
    if (ShopVideoWinManager* w = self.get()) w->Finish(o == video::Outcome::COMPLETED);
  });
}

// Handles every outcome of a video. Only the paid path restarts the wait, so a broken-off video
// can be tried again without waiting 5 hours.
void ShopVideoWinManager::Finish(bool completed) {
  watching_ = false;
  ShopConfWinManager* c = scwm.get();
  DatabaseManager* m = DatabaseManager::Instance;
  if (completed && m && m->playerData) {
    m->playerData->gem += FREE_DIAMOND_CHARGE;
    m->playerData->SaveGem();
    if (IAnalytics* a = world().services().Get<IAnalytics>()) a->LogEarnVirtualCurrency("free_diamond", FREE_DIAMOND_CHARGE);
    SetBefTime();
    // Closes the offer right away instead of leaving it open until the next ShowTime.
    videoCharge = false;
    if (c) c->OpenWindowSuccess();
  } else {
    // A completed video without a player record pays nothing and is shown to the player as a
    // suspension.
    if (completed) Log::Error("ShopVideoWinManager: no player record for the free diamond");
    if (c) c->OpenWindowSuspension();
  }
  // Runs for both outcomes and before this window closes, handing over the name and picture it was
  // showing.
  if (c) c->Fill(ItemName.get() ? ItemName.get()->text : "", IconImage.get());
  EndLoad();
  CloseWindow();
}

void ShopVideoWinManager::StartLoad() {
  if (Animator* a = load_ani.get()) a->SetBool("Loading", true);
}

void ShopVideoWinManager::EndLoad() {
  if (Animator* a = load_ani.get()) a->SetBool("Loading", false);
}

// Makes the current local time the start of the wait, in the fields and in the preferences alike,
// so the running countdown and the next Start agree.
void ShopVideoWinManager::SetBefTime() {
  const LocalDateTime now = LocalNow();
  befYear = now.year, befMonth = now.month, befDay = now.day, befHour = now.hour, befMinute = now.minute,
  befSecond = now.second;
  Log::Info("befSet" + std::to_string(befTime));
  IKeyValueStore& kv = Prefs();
  const int values[] = {befMonth, befDay, befHour, befMinute, befSecond};
  for (int i = 0; i < 5; ++i) kv.SetInt(KEYS[i], values[i]);
  kv.SetInt(YEAR_KEY, befYear);
  kv.SetFloat(TIME_KEY, befTime);
  kv.Save();
}

void ShopVideoWinManager::Reflect(TypeBuilder<ShopVideoWinManager>& b) {
  ReflectWindow(b);
  b.Field("ItemName", &ShopVideoWinManager::ItemName)
      .Field("IconImage", &ShopVideoWinManager::IconImage)
      .Field("CurrencyBackImage", &ShopVideoWinManager::CurrencyBackImage)
      .Field("priceText", &ShopVideoWinManager::priceText)
      .Field("videoCharge", &ShopVideoWinManager::videoCharge)
      .Field("DebugBool", &ShopVideoWinManager::DebugBool)
      .Field("scwm", &ShopVideoWinManager::scwm)
      .Field("timeDownText", &ShopVideoWinManager::timeDownText)
      .Field("playButton", &ShopVideoWinManager::playButton)
      .Field("load_ani", &ShopVideoWinManager::load_ani)
      .Field("befMonth", &ShopVideoWinManager::befMonth)
      .Field("befTime", &ShopVideoWinManager::befTime)
      .Field("disTotalTime", &ShopVideoWinManager::disTotalTime)
      .Operation("Buy", &ShopVideoWinManager::Buy)
      .Operation("StartLoad", &ShopVideoWinManager::StartLoad)
      .Operation("EndLoad", &ShopVideoWinManager::EndLoad)
      .Operation("SetBefTime", &ShopVideoWinManager::SetBefTime)
      .Operation("ShowTime", &ShopVideoWinManager::ShowTime);
}

}  // namespace bh
