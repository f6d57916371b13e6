/*
 * Checks how CacheManager compares versions, looks up bundle hashes and loads its configuration.
 * The gate, conversion and lookup tests call it directly without a world. The start-up tests
 * publish packages first and then start a world, because start-up is what fetches them, and judge
 * the outcome by the singleton's fields and the captured log.
 */
#include "content/CacheManager.h"

#include <gtest/gtest.h>

#include "content/DeliveryTestSupport.h"

namespace bh {
namespace {

using test::DeliveryTest;
using test::LogCapture;

struct GateCase {
  const char* app;
  std::vector<int> warning;
  std::vector<int> review;
  bool update;
  bool reviewHost;
};

// The update gate is expected only when the app is strictly lower, the first differing part
// deciding; the review gate only when all parts are equal.
TEST(CacheManagerGates, UpdateAndReviewGatesComparePartByPart) {
  const GateCase cases[] = {
      {"1.2.3", {1, 2, 3}, {0, 0, 0}, false, false},  // equal to warningVersion: may play
      {"1.2.2", {1, 2, 3}, {0, 0, 0}, true, false},
      {"1.2.4", {1, 2, 3}, {0, 0, 0}, false, false},
      {"1.10.0", {2, 0, 0}, {0, 0, 0}, true, false},   // as concatenated numbers 1100 > 200
      {"2.0.0", {1, 10, 0}, {0, 0, 0}, false, false},  // as concatenated numbers 200 < 1100
      {"0.1.0", {0, 0, 0}, {0, 0, 0}, false, false},   // nothing loaded yet: no gate
      {"1.2.3", {0, 0, 0}, {1, 2, 3}, false, true},    // exactly the review version
      {"1.2.4", {0, 0, 0}, {1, 2, 3}, false, false},   // above it: production
      {"1.1.10", {0, 0, 0}, {11, 1, 0}, false, false}, // both "1110" when concatenated
      {"1.2", {1, 2, 0}, {1, 2, 0}, false, true},      // a missing part counts as 0
      {"", {1, 0, 0}, {0, 0, 0}, false, false},        // no version text: no gate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.app);
    EXPECT_EQ(CacheManager::UpdateGate(c.app, c.warning), c.update);
    EXPECT_EQ(CacheManager::ReviewGate(c.app, c.review), c.reviewHost);
  }
}

// Joining digits loses the order of versions: 1, 10, 0 gives 1100 while 2, 0, 0 gives 200, so
// these numbers cannot stand in for the gates' comparison.
TEST(CacheManagerGates, ConversionsConcatenateTheParts) {
  EXPECT_EQ(CacheManager::ConvertVersionStringToInt("1.2.3"), 123);
  EXPECT_EQ(CacheManager::ConvertVersionStringToInt("1.10.0"), 1100);
  EXPECT_EQ(CacheManager::ConvertVersionIntArrayToInt({1, 2, 3}), 123);
  EXPECT_EQ(CacheManager::ConvertVersionIntArrayToInt({1, 10, 0}), 1100);
  EXPECT_EQ(CacheManager::ConvertVersionIntArrayToInt({2, 0, 0}), 200);
  EXPECT_FALSE(CacheManager::ConvertVersionStringToInt(""));
  EXPECT_FALSE(CacheManager::ConvertVersionStringToInt("1.a.3"));
}

TEST(CacheManagerLookup, EmptyTableWarnsAbsentNameIsQuietNamedFormsBuildTheNames) {
  // Keeps the warning this test provokes out of the echoed output; the checks read it from
  // LogCapture instead.
  Log::SetEchoLevel(LogLevel::Assert);
  CacheManager m;
  LogCapture log;
  Hash128 h;
  // Both outputs start with leftover values, so the checks below show that a failed lookup resets
  // them: the CRC goes from 7 to 0.
  std::uint32_t crc = 7;
  h.Append("stale");
  EXPECT_FALSE(m.GetHashAndCRC("stage/stage3", h, crc));
  EXPECT_EQ(h, Hash128{});
  EXPECT_EQ(crc, 0u);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "BundleCacheData is empty"));

  // The names are the exact keys the named lookups must build, "bounus" included; respelling it
  // here would make GetBonusStageHash miss. "stage/stage3" appears twice to show which entry wins.
  m.bundleCacheDatas = {{"stage/stage10", "aa", 10}, {"stage/bounus2", "bb", 2}, {"storysprite/chapter3", "cc", 3},
                        {"storysprite/tutorial", "dd", 4}, {"stage/stage3", "first", 31}, {"stage/stage3", "second", 32}};
  log.Clear();
  EXPECT_FALSE(m.GetHashAndCRC("stage/stage1", h, crc));    // no prefix match of stage10
  EXPECT_FALSE(m.GetHashAndCRC("Stage/stage3", h, crc));    // case counts
  // Unlike an empty table, a filled one that lacks the name logs nothing.
  EXPECT_TRUE(log.lines().empty());
  Hash128 want;
  want.Append("aa");
  ASSERT_TRUE(m.GetStageHashAndCRC(10, h, crc));
  EXPECT_EQ(h, want);
  EXPECT_EQ(crc, 10u);
  ASSERT_TRUE(m.GetStageHashAndCRC(3, h, crc));
  EXPECT_EQ(crc, 31u);  // the first entry of a name
  ASSERT_TRUE(m.GetBonusStageHash(2, h, crc));
  EXPECT_EQ(crc, 2u);
  ASSERT_TRUE(m.GetStorySpriteHashAndCRC(3, h, crc));
  EXPECT_EQ(crc, 3u);
  ASSERT_TRUE(m.GetTutorialSpriteHashAndCRC(h, crc));
  EXPECT_EQ(crc, 4u);
  // Shows that different texts give different hashes; without that, the equality check on `want`
  // would prove little.
  Hash128 other;
  other.Append("bb");
  EXPECT_NE(want, other);
}

class CacheManagerStartUp : public DeliveryTest {};

// Publishes values that differ from the defaults, so finding them in the manager proves they were
// copied from the package.
TEST_F(CacheManagerStartUp, CopiesTheConfigurationFillsTheTableAndASecondManagerGivesWay) {
  PublishConfig(PROD, {0, 1, 0}, {0, 0, 7}, true);
  PublishStage(PROD, "stage/stage3", {"3-1"});
  LogCapture log;
  StartWorld();
  CacheManager* m = CacheManager::Instance;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->warningVersion, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(m->reviewVersion, (std::vector<int>{0, 0, 7}));
  EXPECT_TRUE(m->maintenance);
  ASSERT_EQ(m->bundleCacheDatas.size(), 1u);
  EXPECT_EQ(m->bundleCacheDatas[0].bundleName, "stage/stage3");
  EXPECT_TRUE(log.Has("loadStart"));
  EXPECT_TRUE(log.Has("ladingProdCacheConfOb"));
  // Start-up loading does not raise this flag; the last test waits for it after calling Reload.
  EXPECT_FALSE(m->Reloaded);

  log.Clear();
  GameObject& second = world().CreateObject("CacheManager");
  auto& newcomer = second.AddComponent<CacheManager>();
  // Differs from the running manager's true, so the later check would notice if the newcomer
  // replaced or overwrote it.
  newcomer.maintenance = false;
  Step();
  EXPECT_TRUE(log.Has("Des"));
  EXPECT_EQ(CacheManager::Instance, m);
  EXPECT_TRUE(m->maintenance);
  EXPECT_EQ(world().FindObjectsOfType<CacheManager>().size(), 1u);
}

// Nothing is published, so both the configuration and the cache table fail to load. The first is
// logged as errors, the second as a warning, and the fields stay at zeros and an empty table.
TEST_F(CacheManagerStartUp, MissingConfigurationIsLoggedAndTheManagerStillStarts) {
  LogCapture log;
  StartWorld();
  ASSERT_NE(CacheManager::Instance, nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Error, "Failed to GetAssetBundle(" + PackageURL(PROD, "prod_cache_conf") + ")"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "Failed to load AssetBundle BundleName:prod_cache_conf"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Failed to load AssetBundle BundleName:bundle_cache_data/android/product"));
  EXPECT_EQ(CacheManager::Instance->warningVersion, (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(CacheManager::Instance->bundleCacheDatas.empty());
}

// Here the package itself arrives but holds only "Other.json", so the failure comes at the asset
// lookup and has its own message.
TEST_F(CacheManagerStartUp, ConfigurationWithoutItsObjectKeepsThePreviousValues) {
  PublishBytes(PROD, "prod_cache_conf", PackEntries({{"Other.json", "{}"}}));
  LogCapture log;
  StartWorld();
  EXPECT_TRUE(log.Has(LogLevel::Error, "Failed to load asset name:ProdCacheConfOb"));
  EXPECT_FALSE(CacheManager::Instance->maintenance);
}

TEST_F(CacheManagerStartUp, TheReviewVersionReloadsFromTheDevelopmentHost) {
  // The app is 0.1.0 (content/Version.txt).
  PublishConfig(PROD, {0, 0, 0}, {0, 1, 0}, false);
  // The two hosts' configurations differ only in the maintenance flag, which therefore tells which
  // host the values came from: false after start-up, true after the reload.
  PublishConfig(DEV, {0, 0, 0}, {0, 1, 0}, true);
  StartWorld();
  EXPECT_FALSE(CacheManager::Instance->maintenance);
  EXPECT_TRUE(CacheManager::Instance->IsReviewVersion());
  CacheManager::Instance->Reload(false);
  // Reload finishes over later frames, so the test steps until the flag is set before it reads the
  // new values.
  ASSERT_TRUE(StepUntil([] { return CacheManager::Instance->Reloaded; }));
  EXPECT_EQ(Requests(DEV, "prod_cache_conf"), 1);
  EXPECT_TRUE(CacheManager::Instance->maintenance);
}

}  // namespace
}  // namespace bh
