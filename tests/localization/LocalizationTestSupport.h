#pragma once
// A world whose text packages come from memory, a forced device region and a log record.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/TestWorld.h"
#include "localization/LocalizationManager.h"
#include "localization/TextPackageSource.h"
#include "platform/services/DeviceCulture.h"
#include "platform/services/KeyValueStore.h"

namespace bh::test {

/// A text table's asset text from (key, value) pairs, in order.
inline std::string TableText(const std::vector<std::pair<std::string, std::string>>& items) {
  nlohmann::json doc = {{"items", nlohmann::json::array()}};
  for (const auto& [k, v] : items) doc["items"].push_back({{"key", k}, {"value", v}});
  return doc.dump();
}

/// Packages by name, each a set of text assets; answers a frame later, as a download does.
class MemoryTextSource : public ITextPackageSource {
 public:
  std::map<std::string, std::map<std::string, std::string>> packages;
  bool ready = true;
  std::vector<std::string> fetched;

  bool Ready() const override { return ready; }
  Sequence Fetch(std::string bundleName, std::function<void(std::unique_ptr<TextPackage>)> done) override {
    fetched.push_back(bundleName);
    std::unique_ptr<TextPackage> p;
    if (auto it = packages.find(bundleName); it != packages.end()) p = std::make_unique<Assets>(it->second);
    co_await WaitFrame();
    done(std::move(p));
  }

 private:
  struct Assets : TextPackage {
    explicit Assets(std::map<std::string, std::string> a) : assets(std::move(a)) {}
    std::map<std::string, std::string> assets;
    std::optional<std::string> LoadText(std::string_view name) override {
      auto it = assets.find(std::string(name));
      return it == assets.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
  };
};

class LocalizationTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Log::SetEchoLevel(LogLevel::Assert);
    log_ = Log::Subscribe([this](LogLevel l, std::string_view m, std::string_view) {
      lines.push_back(std::string(LogLevelName(l)) + ": " + std::string(m));
    });
    Fresh();
  }
  void TearDown() override { OverrideDeviceRegion(std::nullopt); }

  /// A new world with the two standard tables and nothing stored.
  void Fresh(const std::string& region = "US") {
    MakeWorld();
    OverrideDeviceRegion(region);
    Prefs().DeleteAll();
    source = std::make_shared<MemoryTextSource>();
    source->packages["local_data/ja"] = {{"ja_JP", TableText({{"GREETING", "こんにちは"}, {"YES_BUTTON", "はい"}})}};
    source->packages["local_data/en"] = {{"en_US", TableText({{"GREETING", "Hello"}, {"YES_BUTTON", "Yes"}})}};
    world().services().Set<ITextPackageSource>(source);
    lines.clear();
  }
  /// A manager on a new object; `prepare` sets its fields before it wakes.
  LocalizationManager& AddManager(const std::function<void(LocalizationManager&)>& prepare = nullptr) {
    GameObject& g = world().CreateObject("LocalizationManager");
    g.SetActive(false);
    auto& m = g.AddComponent<LocalizationManager>();
    if (prepare) prepare(m);
    g.SetActive(true);
    return m;
  }
  [[nodiscard]] bool Logged(std::string_view part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::shared_ptr<MemoryTextSource> source;
  std::vector<std::string> lines;
  LogSubscription log_;
};

}  // namespace bh::test
