#include "platform/services/LocalVideoAds.h"

#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace bh::test {
namespace {

class LocalAdsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeWorld();
    ads = std::make_shared<LocalVideoAds>(world(), LocalVideoAds::Options{3.0f, 0.1f});
    listener.initializationComplete = [this] { log.push_back("init"); };
    listener.adLoaded = [this](const std::string& p) { log.push_back("loaded " + p); };
    listener.failedToLoad = [this](const std::string& p, const std::string& e, const std::string&) {
      log.push_back("load failed " + p + " " + e);
    };
    listener.showFailure = [this](const std::string& p, const std::string& e, const std::string&) {
      log.push_back("show failed " + p + " " + e);
    };
    listener.showComplete = [this](const std::string& p, AdsShowCompletionState s) {
      log.push_back("complete " + p + " " + ToString(s));
    };
    ads->Initialize("1234567", false, listener);
    Step(10, 0.05f);
  }
  std::shared_ptr<LocalVideoAds> ads;
  AdsListener listener;
  std::vector<std::string> log;
};

TEST_F(LocalAdsTest, AVideoCountsDownAndCompletesOrIsSkippedWhenClosed) {
  ads->Show("Interstitial_Android", listener);  // not loaded yet
  ads->Load("Interstitial_Android", listener);
  ads->Load("Nowhere", listener);
  Step(4, 0.05f);
  ads->Show("Interstitial_Android", listener);
  Step(1, 0.05f);
  ASSERT_TRUE(ads->player());
  Text* countdown = world().Find("LocalAdPlayer/Video/Countdown")->GetComponent<Text>();
  EXPECT_EQ(countdown->text, "3");
  Step(30, 0.05f);
  EXPECT_EQ(countdown->text, "2");
  Step(50, 0.05f);
  EXPECT_EQ(ads->player(), nullptr);

  ads->Load("Rewarded_Android", listener);
  Step(4, 0.05f);
  ads->Show("Rewarded_Android", listener);
  Step(2, 0.05f);
  world().Find("LocalAdPlayer/Video/Close")->GetComponent<Button>()->Click();
  Step(2, 0.05f);
  EXPECT_EQ(ads->player(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"init", "show failed Interstitial_Android NOT_READY",
                                           "loaded Interstitial_Android", "load failed Nowhere INVALID_ARGUMENT",
                                           "complete Interstitial_Android COMPLETED", "loaded Rewarded_Android",
                                           "complete Rewarded_Android SKIPPED"}));
}

TEST_F(LocalAdsTest, TheBannerStripShowsHidesAndMoves) {
  ads->BannerSetPosition(BannerPosition::TOP_CENTER);
  ads->BannerShow("Banner_Android");
  ASSERT_TRUE(ads->bannerShown());
  auto* strip = ads->banner()->GetChild(0)->GetComponent<RectTransform>();
  EXPECT_GT(strip->anchorMin.y, 0.9f);
  ads->BannerSetPosition(BannerPosition::BOTTOM_CENTER);
  EXPECT_EQ(strip->anchorMin.y, 0.0f);
  ads->BannerHide();
  EXPECT_FALSE(ads->bannerShown());
}

}  // namespace
}  // namespace bh::test
