/*
 * Runs ReLoadScene once per chapter case and checks which scene ends up active, whether the reload
 * scene goes away and what reached the loopback server. The configuration and packages are
 * published once; each case then starts a fresh world against that same server. The chapter and
 * stage must be in MainStatusManager before ReLoadScene loads, for they select the path the retry
 * takes. No package is published for chapter 4, which is how its fetch comes to fail.
 */
#include "content/ReLoadManager.h"

#include <gtest/gtest.h>

#include "content/DeliveryTestSupport.h"

namespace bh {
namespace {

using test::DeliveryTest;
using test::LogCapture;

/// In-application stage scenes for the retry of chapters 1 and 2.
class AppScenes : public SceneSource {
 public:
  const nlohmann::json* FindScene(const std::string& name) const override {
    if (name != "2-7") return nullptr;
    // Static, so the pointer handed out stays valid after the call returns.
    static const nlohmann::json doc = {{"name", "2-7"}, {"objects", {{{"name", "StageRoot 2-7"}}}}};
    return &doc;
  }
};

class ReLoadManagerTest : public DeliveryTest {};

TEST_F(ReLoadManagerTest, RetryPathsByChapter) {
  struct Case {
    int chapter, stage;
    const char* scene;  ///< what is active afterwards
    bool reloadSceneStays;
  };
  const Case cases[] = {
      {2, 7, "2-7", false},                  // in the application: by scene name, nothing fetched
      {3, 2, "3-2", false},                  // fetched again and added on top
      {Utility::BONUS_STAGE_CHAPTER_NUM, 1, "Bounus_1", false},
      {50, 1, "ReLoadScene", true},          // nothing after the loading animation starts
      {4, 1, "ReLoadScene", true},           // the fetch fails: it stays, loading
  };
  PublishConfig(PROD, {0, 1, 0}, {0, 0, 0}, false);
  PublishStage(PROD, "stage/stage3", {"3-2"});
  PublishStage(PROD, "stage/bounus1", {"Bounus_1"});
  auto appScenes = std::make_shared<AppScenes>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chapter);
    StartWorld();
    world().content().MountScene("2-7", appScenes);
    MainStatusManager::Instance->chapter = c.chapter;
    MainStatusManager::Instance->stage = c.stage;
    // Taken after StartWorld, so the requests of the world's own start do not count against the
    // cases that must fetch nothing.
    const int before = server.TotalRequests();
    LogCapture log;
    world().LoadSceneNow("ReLoadScene");
    const std::string failure = "Failed to GetAssetBundle(" + PackageURL(PROD, "stage/stage4") + ")";
    if (c.reloadSceneStays) {
      // Chapter 50 has no event to wait for: the condition is true at once and no frame is stepped
      // here. Chapter 4 waits for its error line.
      StepUntil([&] { return c.chapter != 4 || log.Has(LogLevel::Error, failure); });
    } else {
      StepUntil([&] { return ActiveScene() == c.scene && !world().GetSceneByName("ReLoadScene"); });
    }
    // Gives a late, wrong scene change time to show. For chapter 50 these are the frames the retry
    // gets after the load.
    Step(5);
    EXPECT_EQ(ActiveScene(), c.scene);
    EXPECT_EQ(world().GetSceneByName("ReLoadScene") != nullptr, c.reloadSceneStays);
    if (c.reloadSceneStays) {
      EXPECT_TRUE(world().Find("Canvas/Loading")->GetComponent<Animator>()->GetBool("Loading"));
    }
    if (c.chapter == 2 || c.chapter == 50) {
      EXPECT_EQ(server.TotalRequests(), before);
    }
    if (c.chapter == 3) {
      Hash128 h;
      std::uint32_t crc = 0;
      // The expected log line is the URL, the hash and the CRC joined without separators, so both
      // values come from the table the cache manager loaded.
      ASSERT_TRUE(CacheManager::Instance->GetStageHashAndCRC(3, h, crc));
      EXPECT_TRUE(log.Has(PackageURL(PROD, "stage/stage3") + h.ToString() + std::to_string(crc)));
    }
    if (c.chapter == 4) {
      EXPECT_TRUE(log.Has(LogLevel::Error, failure));
    }
  }
}

}  // namespace
}  // namespace bh
