#pragma once
// A world whose storage hosts are a loopback server the test fills: the configuration,
// stage packages with small fixture scenes, and the cache table.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "StoragePacker.h"
#include "app/GameSetup.h"
#include "common/LogCapture.h"
#include "common/LoopbackServer.h"
#include "common/TestWorld.h"
#include "content/CacheManager.h"
#include "content/Utility.h"
#include "localization/ContentFolderTextSource.h"
#include "platform/services/Hash128.h"
#include "player/MainStatusManager.h"

namespace bh::test {

class DeliveryTest : public WorldTest {
 protected:
  static constexpr const char* PROD = "/prod";
  static constexpr const char* DEV = "/dev";

  // The world's open connections go first, so the server need not wait them out.
  void TearDown() override { world_.reset(); }

  /// The configuration package of one host.
  void PublishConfig(const std::string& host, std::vector<int> warning, std::vector<int> review, bool maintenance) {
    nlohmann::json ob = {{"name", "ProdCacheConfOb"},
                         {"components", {{{"type", "CacheConf"},
                                          {"fields", {{"warningVersion", warning}, {"reviewVersion", review},
                                                      {"maintenance", maintenance}}}}}}};
    Publish(host, "prod_cache_conf", {{"ProdCacheConfOb.json", ob.dump()}}, false);
  }
  /// A package holding one small scene per name ("3-2", "Bounus_1").
  void PublishStage(const std::string& host, const std::string& package, const std::vector<std::string>& scenes) {
    std::map<std::string, std::string> entries;
    for (const auto& s : scenes)
      entries["scenes/" + s + ".json"] = nlohmann::json{{"name", s}, {"objects", {{{"name", "StageRoot " + s}}}}}.dump();
    Publish(host, package, entries, true);
  }
  /// Bytes served under a package name, listed in the table with `crc` (their own when 0).
  void PublishBytes(const std::string& host, const std::string& package, const std::string& bytes, std::uint32_t crc = 0) {
    server.Put(host + "/stage_android/" + package, bytes);
    table_[host][package] = {Hash128::Of(bytes).ToString(), crc ? crc : Crc32(bytes)};
    PublishTable(host);
  }
  /// The package the build packed from content/packages (false when it was not packed).
  bool PublishPacked(const std::string& host, const std::string& package) {
    std::ifstream in(std::filesystem::path(BH_BUILD_STORAGE_DIR) / "stage_android" / package, std::ios::binary);
    if (!in) return false;
    std::stringstream bytes;
    bytes << in.rdbuf();
    PublishBytes(host, package, bytes.str());
    return true;
  }
  [[nodiscard]] std::string PackageURL(const std::string& host, const std::string& package) const {
    return server.base() + host + "/stage_android/" + package;
  }
  [[nodiscard]] int Requests(const std::string& host, const std::string& package) const {
    return server.Requests(host + "/stage_android/" + package);
  }

  /// A world with the long-lived singletons, its hosts on the server; waits until the
  /// cache manager has loaded.
  World& StartWorld() {
    World& w = MakeWorld(GameContent());
    // These hosts serve stages; the text tables come from the content folder here.
    w.services().Set<ITextPackageSource>(std::make_shared<ContentFolderTextSource>(GameContent()));
    Utility::PRODUCT_STORAGE_NAME = server.base() + PROD;
    Utility::DEVELOP_STORAGE_NAME = server.base() + DEV;
    PrepareDirectSceneRun(w);
    EXPECT_TRUE(StepUntil([] { return CacheManager::Instance != nullptr; }));
    return w;
  }
  /// Loads the menu fixture (a "UI" scene with the stage loader and its windows).
  void LoadMenu() { world().LoadSceneNow((std::filesystem::path(BH_TEST_DIR) / "fixtures/delivery/UI.json").string()); }
  /// What the stage select does before it calls the loader.
  void SelectStage(int chapter, int stage) {
    MainStatusManager::Instance->chapter = chapter;
    MainStatusManager::Instance->stage = stage;
    CacheManager::Instance->Reloaded = false;
    CacheManager::Instance->Reload(true);
  }
  /// Steps frames (with a short real pause, the server runs meanwhile) until `done`.
  template <class Pred>
  bool StepUntil(Pred done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
  }
  [[nodiscard]] std::string ActiveScene() { return world().activeScene() ? world().activeScene()->name() : ""; }

  LoopbackServer server;

 private:
  void Publish(const std::string& host, const std::string& package, const std::map<std::string, std::string>& entries,
               bool listed) {
    const std::string bytes = PackEntries(entries);
    server.Put(host + "/stage_android/" + package, bytes);
    if (listed) {
      table_[host][package] = {Hash128::Of(bytes).ToString(), Crc32(bytes)};
      PublishTable(host);
    }
  }
  void PublishTable(const std::string& host) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [name, e] : table_[host]) list.push_back({{"bundleName", name}, {"hash", e.first}, {"crc", e.second}});
    server.Put(host + "/stage_android/bundle_cache_data/android/product",
               PackEntries({{"Product.json", nlohmann::json{{"cacheDataList", list}}.dump()}}));
  }
  std::map<std::string, std::map<std::string, std::pair<std::string, std::uint32_t>>> table_;
};

}  // namespace bh::test
