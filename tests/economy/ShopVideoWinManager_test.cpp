/*
 * Runs the free-diamond offer from tap to reward in a launched menu world with simulated ads, and
 * checks the gem count in memory and in storage, the wait that follows a reward and the message
 * shown. Build must come before Play, because it wires the window, the confirmation window and the
 * initialized ads manager that the flow uses. Play opens the window and taps; the tests then step
 * time so that the video can end and the window can react. The countdown test skips Build and sets
 * its own clock for each row.
 */
#include "economy/ShopVideoWinManager.h"

#include "economy/AdsManager.h"
#include "menus/VideoOffer.h"
#include "economy/ShopConfWinManager.h"
#include "economy/ShopTestSupport.h"
#include "platform/services/KeyValueStore.h"

namespace bh::test {
namespace {

class FreeDiamondTest : public MenuWorldTest {
 protected:
  void Build(LocalDateTime now = NOON) {
    Launch(now);
    // Build runs again for each row of the outcome table, so a moment stored by an earlier reward
    // is removed here; otherwise the HasKey check could see it in a row that earns nothing.
    for (const char* k : {"vidMonth", "vidDay", "vidHour", "vidMinute", "vidSecond", "vidYear"}) Prefs().DeleteKey(k);
    adsManager = AdsManager::Instance;  // the direct run's, initialized once the start-up's configuration is in
    ASSERT_TRUE(adsManager);
    conf = &NewWindow<ShopConfWinManager>("Conf");
    conf->Descrip.Reset(&NewText("Descrip"));
    win = &NewWindow<ShopVideoWinManager>("VideoWindow");
    win->ItemName.Reset(&NewText("Name"));
    win->timeDownText.Reset(&NewText("TimeDown"));
    win->playButton.Reset(&NewButton("Play"));
    win->scwm.Reset(conf);
    StepSeconds(0.5f);
    ASSERT_TRUE(adsManager->initialized());
    record().gem = 10;
    record().SaveGem();
  }
  void StoreMoment(LocalDateTime t) {
    const int v[] = {t.month, t.day, t.hour, t.minute, t.second};
    const char* k[] = {"vidMonth", "vidDay", "vidHour", "vidMinute", "vidSecond"};
    for (int i = 0; i < 5; ++i) Prefs().SetInt(k[i], v[i]);
    Prefs().SetInt("vidYear", t.year);
  }
  // Both taps fall in the same frame; if the second started another video, a completed run could
  // end at 12 diamonds instead of 11.
  void Play() {
    win->OpenWindow();
    Step(1, DT);
    win->Buy();
    win->Buy();  // a fast second tap starts nothing
  }
  AdsManager* adsManager = nullptr;
  ShopConfWinManager* conf = nullptr;
  ShopVideoWinManager* win = nullptr;
};

TEST_F(FreeDiamondTest, OneDiamondPerCompletedVideoAndNoneForAnyOtherEnd) {
  struct Case {
    const char* name;
    ServiceFault fault;
    bool closeEarly;
    bool rewarded;
    float seconds;  ///< stepped after the tap
  };
  // The last two rows are stepped 2 s past the outcome wait limit, so the flow must have ended by
  // then even if no answer reaches it.
  const Case cases[] = {
      {"watched to the end", ServiceFault::None, false, true, 3.5f},
      {"closed early", ServiceFault::None, true, false, 1.5f},
      {"cancelled by the service", ServiceFault::Cancel, false, false, 1.5f},
      {"no ad to load", ServiceFault::Fail, false, false, video::OUTCOME_WAIT_LIMIT + 2.0f},
      {"never answered", ServiceFault::NeverAnswer, false, false, video::OUTCOME_WAIT_LIMIT + 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    ads->SetFault(c.fault);
    Play();
    if (c.closeEarly) {
      // The player has to be on screen before its close button can be pressed, hence the short run
      // first.
      StepSeconds(0.6f);
      ASSERT_TRUE(ads->player());
      ads->PressClose();
    }
    StepSeconds(c.seconds, 0.25f);
    EXPECT_EQ(ads->player(), nullptr);
    EXPECT_EQ(record().gem, c.rewarded ? 11 : 10);
    EXPECT_EQ(Stored("gem"), c.rewarded ? 11 : 10);
    EXPECT_EQ(Prefs().HasKey("vidMonth"), c.rewarded) << "only a reward starts the wait";
    EXPECT_EQ(analytics->Earned().size(), c.rewarded ? 1u : 0u);
    if (c.rewarded) {
      EXPECT_EQ(analytics->Earned()[0], (std::pair<std::string, std::int64_t>{"free_diamond", 1}));
    }
    EXPECT_FALSE(win->isOpen());
    EXPECT_EQ(conf->Descrip.get()->text, c.rewarded ? "報酬を受け取りました！"
                                                     : "動画が最後まで再生されなかったため、報酬はありません。");
    EXPECT_FALSE(adsManager->RewardSuccess || adsManager->RewardSuspension);
  }
}

TEST_F(FreeDiamondTest, AnAnswerAfterTheFlowGaveUpRewardsNeitherThatFlowNorTheNext) {
  Build();
  ads->SetFault(ServiceFault::None);
  // The video lasts 20 s longer than the flow waits. After the limit plus 2 s the flow has given
  // up with about 18 s still to play, and the next 20 s carry the video past its end.
  auto longVideo = LocalVideoAds::Options{video::OUTCOME_WAIT_LIMIT + 20.0f, 0.1f, ServiceFault::None};
  ads = std::make_shared<LocalVideoAds>(world(), longVideo);
  world().services().Set<IVideoAds>(ads);
  // Build initialized the manager before this service replaced the first one, so it is initialized
  // again.
  adsManager->Initialize();
  StepSeconds(0.3f);
  Play();
  StepSeconds(video::OUTCOME_WAIT_LIMIT + 2.0f, 0.25f);
  EXPECT_FALSE(win->isOpen()) << "the flow gave up";
  StepSeconds(20.0f, 0.25f);  // the video ends after all: completed, late
  EXPECT_EQ(ads->player(), nullptr);
  EXPECT_EQ(record().gem, 10);
  // The next flow's video is skipped: the late completion must not count for it.
  ads->SetFault(ServiceFault::Cancel);
  Play();
  StepSeconds(2.0f, 0.25f);
  EXPECT_EQ(record().gem, 10);
  EXPECT_TRUE(analytics->Earned().empty());
}

TEST_F(FreeDiamondTest, TheOfferComesBackFiveHoursAfterTheLastRewardByTheCalendar) {
  struct Case {
    const char* name;
    bool stored;
    LocalDateTime moment, now;
    bool enabled;
    const char* countdown;  ///< after "次の動画まで："; "" for none
  };
  // The time left is five hours minus the calendar time since the stored moment: 23:00 on 31
  // January to 01:00 on 1 February is 2 h, which leaves 03:00:00. The year-end row spans 5:00:01,
  // one second past the wait, so the button is enabled. A reading before the stored moment counts
  // as no time passed and shows the full 05:00:00.
  const Case cases[] = {
      {"first visit", false, {}, NOON, true, ""},
      {"4:59:30 later", true, NOON, {2026, 6, 10, 16, 59, 30}, false, "00:00:30"},
      {"5:00:01 later", true, NOON, {2026, 6, 10, 17, 0, 1}, true, ""},
      {"1 hour later", true, NOON, {2026, 6, 10, 13, 0, 0}, false, "04:00:00"},
      {"over a 31-day month end", true, {2026, 1, 31, 23, 0, 0}, {2026, 2, 1, 1, 0, 0}, false, "03:00:00"},
      {"over the year end", true, {2026, 12, 31, 23, 0, 0}, {2027, 1, 1, 4, 0, 1}, true, ""},
      {"clock set back", true, NOON, {2026, 6, 10, 9, 0, 0}, false, "05:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch(c.now);
    if (c.stored) StoreMoment(c.moment);
    else {
      for (const char* k : {"vidMonth", "vidDay", "vidHour", "vidMinute", "vidSecond", "vidYear"}) Prefs().DeleteKey(k);
    }
    win = &NewWindow<ShopVideoWinManager>("VideoWindow");
    win->timeDownText.Reset(&NewText("TimeDown"));
    win->playButton.Reset(&NewButton("Play"));
    Step(2, DT);
    EXPECT_EQ(win->playButton.get()->interactable, c.enabled);
    const std::string expect = *c.countdown ? std::string("次の動画まで：") + c.countdown : "";
    EXPECT_EQ(win->timeDownText.get()->text, expect);
  }
  // A clock set back restarts the wait from the new reading.
  EXPECT_EQ(Prefs().GetInt("vidHour"), 9);
}

TEST_F(FreeDiamondTest, ASecondAdsManagerDestroysItselfAndTheFirstStaysTheInstance) {
  Build();
  world().CreateObject("AdsManager2").AddComponent<AdsManager>();
  Step(2, DT);
  EXPECT_EQ(AdsManager::Instance, adsManager);
  EXPECT_EQ(world().Find("AdsManager2"), nullptr);
  EXPECT_EQ(adsManager->VIDEO_PLACEMENT, "Interstitial_Android");
  // One call both shows and hides the banner, depending on its present state.
  adsManager->ToggleBanner();
  ASSERT_TRUE(ads->bannerShown());
  adsManager->ToggleBanner();
  EXPECT_FALSE(ads->bannerShown());
}

}  // namespace
}  // namespace bh::test
