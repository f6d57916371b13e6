/*
 * Drives the stage loader from the menu fixture against a loopback server: loading, reuse of the
 * cached copy, failures, frame times and the notices that stop a load. Each test publishes its
 * packages and configuration, starts a world, loads the menu and then calls Choose, which sets up
 * the selection before it calls the loader. Loading spreads over frames, so results are polled
 * with StepUntil. The server belongs to the fixture and outlives the worlds of a test, so its
 * request counts add up across them.
 */
#include "content/StageBundleLoad.h"

#include <gtest/gtest.h>

#include "content/ContentTexts.h"
#include "content/DeliveryTestSupport.h"
#include "platform/services/AppServices.h"

namespace bh {
namespace {

using namespace std::chrono_literals;
using test::DeliveryTest;
using test::LogCapture;

class StageBundleLoadTest : public DeliveryTest {
 protected:
  // Looked up on each call, because LoadMenu builds the menu anew and an older reference would not
  // follow. The menu must be loaded first.
  StageBundleLoad& Loader() { return *world().FindObjectOfType<StageBundleLoad>(); }
  Animator& Window(const char* path) { return *world().Find(path)->GetComponent<Animator>(); }
  // The selection goes first, as in the stage select: chapter and stage are set and the cache
  // manager is told to reload before the loader runs. The bonus chapter has its own entry that
  // takes the stage number alone.
  void Choose(int chapter, int stage, bool unloadUI = true) {
    SelectStage(chapter, stage);
    if (chapter == Utility::BONUS_STAGE_CHAPTER_NUM) Loader().LoadBounusStage(stage, unloadUI);
    else Loader().LoadStage(chapter, stage, unloadUI);
  }
};

TEST_F(StageBundleLoadTest, LoadsTheStageOnTopUnloadsTheMenuAndTakesTheCachedCopyNextTime) {
  PublishConfig(PROD, {0, 1, 0}, {0, 0, 0}, false);
  // Both scenes share one package, so the second choice asks for a different scene from a package
  // already fetched.
  PublishStage(PROD, "stage/stage3", {"3-1", "3-10"});
  StartWorld();
  LoadMenu();
  LogCapture log;
  Choose(3, 10);
  // Waits for the menu to be gone as well, since Choose unloads it by default.
  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "3-10" && !world().GetSceneByName("UI"); }));
  const std::string url = PackageURL(PROD, "stage/stage3");
  EXPECT_TRUE(log.Has("reloading"));
  EXPECT_TRUE(log.Has("StageLoading"));
  EXPECT_TRUE(log.Has("Loading" + url));
  EXPECT_TRUE(log.Has("Loading3-10"));
  EXPECT_EQ(Requests(PROD, "stage/stage3"), 1);

  LoadMenu();
  Choose(3, 1);
  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "3-1"; }));
  // The count covers the whole test: still 1 means the second load added no request.
  EXPECT_EQ(Requests(PROD, "stage/stage3"), 1) << "the second load went to the server";
}

TEST_F(StageBundleLoadTest, BonusStageWithTheMenuKeptUnderIt) {
  PublishConfig(PROD, {0, 1, 0}, {0, 0, 0}, false);
  PublishStage(PROD, "stage/bounus2", {"Bounus_2"});
  StartWorld();
  LoadMenu();
  LogCapture log;
  Choose(Utility::BONUS_STAGE_CHAPTER_NUM, 2, false);
  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Bounus_2"; }));
  // An unwanted unload of the menu would get these frames to happen before the check that it is
  // still there.
  Step(3);
  EXPECT_NE(world().GetSceneByName("UI"), nullptr);
  // The line with the package URL, expected for a normal stage above, is not written on the bonus
  // path.
  EXPECT_FALSE(log.Has("Loading" + PackageURL(PROD, "stage/bounus2")));
  EXPECT_FALSE(Window("Canvas/Loading").GetBool("Loading"));
}

TEST_F(StageBundleLoadTest, FailuresAreLoggedOpenTheErrorWindowAndLeaveTheMenu) {
  struct Case {
    int chapter;
    const char* failure;
  };
  // Chapters 4 to 6 fail while fetching. Chapter 7 arrives whole with a matching CRC and fails
  // only when its bytes are opened as a package, hence the other message.
  const Case cases[] = {{4, "Failed to GetAssetBundle("}, {5, "Failed to GetAssetBundle("}, {6, "Failed to GetAssetBundle("},
                        {7, "Failed to load AssetBundle! ("}};
  PublishConfig(PROD, {0, 1, 0}, {0, 0, 0}, false);
  // 4: not on the host (404); 5: the body breaks off; 6: the table's CRC differs; 7: no package.
  PublishStage(PROD, "stage/stage5", {"5-1"});
  server.SetBrokenOff(std::string(PROD) + "/stage_android/stage/stage5");
  // Any CRC other than 0 is listed as given, so 12345 stands in the table against the different
  // CRC of the real bytes. With 0 the table would carry the right one and the fetch would succeed.
  PublishBytes(PROD, "stage/stage6", PackEntries({{"scenes/6-1.json", R"({"objects": []})"}}), 12345);
  PublishBytes(PROD, "stage/stage7", "no archive");
  StartWorld();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chapter);
    // Loaded afresh for each case, so the Open flag polled below is not one left by the preceding
    // failure.
    LoadMenu();
    LogCapture log;
    Choose(c.chapter, 1);
    ASSERT_TRUE(StepUntil([&] { return Window("Canvas/ErrorWindow").GetBool("Open"); }));
    EXPECT_TRUE(log.Has(LogLevel::Error, std::string(c.failure) + PackageURL(PROD, "stage/stage" + std::to_string(c.chapter)) + ")"));
    EXPECT_EQ(ActiveScene(), "UI");
    EXPECT_EQ(world().GetSceneByName(std::to_string(c.chapter) + "-1"), nullptr);
    EXPECT_FALSE(Window("Canvas/Loading").GetBool("Loading"));
  }
}

TEST_F(StageBundleLoadTest, SlowHostNeverHoldsUpAFrame) {
  PublishConfig(PROD, {0, 1, 0}, {0, 0, 0}, false);
  PublishStage(PROD, "stage/stage3", {"3-1"});
  server.SetDelay(std::string(PROD) + "/stage_android/stage/stage3", 400ms);
  StartWorld();
  LoadMenu();
  Choose(3, 1, false);
  // Counts the frames stepped with the loading animation on and the stage not yet active.
  // StepUntil pauses 0.5 ms per frame, so 400 ms leaves room for up to about 800 frames; asking
  // for more than 20 allows for a slow machine.
  int framesWaiting = 0;
  auto longest = std::chrono::steady_clock::duration::zero();
  ASSERT_TRUE(StepUntil([&] {
    const bool loaded = ActiveScene() == "3-1";
    if (!loaded && Window("Canvas/Loading").GetBool("Loading")) ++framesWaiting;
    return loaded;
  }));
  // Measured apart from StepUntil's pauses: one frame while the host still sleeps.
  LoadMenu();
  server.SetDelay(std::string(PROD) + "/stage_android/stage/stage3", 400ms);
  CacheManager::Instance->bundleCacheDatas.clear();  // zero hash: no cached copy
  Choose(3, 1, false);
  // Stepped without pauses, so quick frames all fall inside the 400 ms the host sleeps.
  for (int i = 0; i < 20; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    Step();
    longest = std::max(longest, std::chrono::steady_clock::now() - t0);
  }
  EXPECT_GT(framesWaiting, 20);
  // A frame that waited for the host would last about 400 ms; the limit of 100 ms tells that apart
  // from ordinary work.
  EXPECT_LT(longest, 100ms);
}

TEST_F(StageBundleLoadTest, GatesShowTheNoticeAndFetchNoStage) {
  struct Case {
    std::vector<int> warning;
    bool maintenance;
    const char* title;
    const char* message;
    bool updateButton;
  };
  // The app is 0.1.0; the update notice wins over maintenance.
  const Case cases[] = {{{0, 2, 0}, true, "NEW_VERSION_TITLE", "NEW_VERSION_MESSAGE", true},
                        {{0, 1, 0}, true, "MAINTENANCE_TITLE", "MAINTENANCE_MESSAGE", false}};
  PublishStage(PROD, "stage/stage3", {"3-1"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Published before the world starts, so that each case's world meets its own configuration.
    // The first case has maintenance on as well, which is what proves that the update notice wins.
    PublishConfig(PROD, c.warning, {0, 0, 0}, c.maintenance);
    StartWorld();
    LoadMenu();
    Choose(3, 1);
    ASSERT_TRUE(StepUntil([&] { return Window("Canvas/Notice").GetBool("Open"); }));
    // A fetch started in spite of the notice would reach the server during these frames and spoil
    // the count of 0 below.
    Step(20);
    EXPECT_EQ(world().Find("Canvas/Notice/Panel/Title")->GetComponent<Text>()->text, ContentTexts::Get(c.title));
    EXPECT_EQ(world().Find("Canvas/Notice/Panel/Message")->GetComponent<Text>()->text, ContentTexts::Get(c.message));
    // The two comparisons above would also pass if both sides held the bare key; this one rules
    // that out.
    EXPECT_NE(ContentTexts::Get(c.title), c.title) << "the text table's text was not shown";
    EXPECT_TRUE(world().Find("Canvas/Notice/Panel")->activeInHierarchy());
    EXPECT_EQ(world().Find("Canvas/Notice/Panel/UpdateButton") != nullptr, c.updateButton);
    EXPECT_EQ(Requests(PROD, "stage/stage3"), 0);
    EXPECT_EQ(ActiveScene(), "UI");
  }
  // Called on the loader directly, in the world left by the last case, which shows the maintenance
  // notice and has no update button.
  Loader().OnClickUpdateWindow();
  Loader().OnClickGameOver();
  auto* app = dynamic_cast<EmbeddedApplication*>(world().services().Get<IApplication>());
  ASSERT_NE(app, nullptr);
  // Comparing the whole list also shows that nothing else was opened in this world.
  EXPECT_EQ(app->openedURLs(), std::vector<std::string>{"market://details?id=com.Orvane.Brindlehop"});
  EXPECT_TRUE(app->quitRequested());
}

}  // namespace
}  // namespace bh
