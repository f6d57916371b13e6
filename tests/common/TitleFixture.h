#pragma once
// The title scene as the application starts it: the storage hosts on a loopback server
// that serves the configuration the test publishes, the text tables from the content
// folder, the device region forced to "US".
#include <string>

#include "content/DeliveryTestSupport.h"
#include "localization/LocalizationManager.h"
#include "online/DatabaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/services/DeviceCulture.h"
#include "platform/ui/Widgets.h"

namespace bh::test {

class TitleTest : public DeliveryTest {
 protected:
  void TearDown() override {
    DeliveryTest::TearDown();
    OverrideDeviceRegion(std::nullopt);
  }
  /// Publishes the configuration on the production host and loads "Title"; waits until the
  /// cache manager and the first text table are in (only the table with `tableOnly`: the
  /// services answer over real sockets, after as many frames as the machine's load makes).
  /// A second call is a restart of the app.
  World& StartTitle(std::vector<int> warning = {0, 0, 0}, std::vector<int> review = {0, 0, 0}, bool maintenance = false,
                    const std::string& region = "US", bool tableOnly = false) {
    PublishConfig(PROD, std::move(warning), std::move(review), maintenance);
    PublishStage(PROD, "stage/stage3", {"3-1"});  // so that the host has a cache table
    OverrideDeviceRegion(region);
    World& w = MakeWorld(GameContent());
    w.services().Set<ITextPackageSource>(std::make_shared<ContentFolderTextSource>(GameContent()));
    Utility::PRODUCT_STORAGE_NAME = server.base() + PROD;
    Utility::DEVELOP_STORAGE_NAME = server.base() + DEV;
    w.LoadSceneNow("Title");
    tableTime = -1;
    EXPECT_TRUE(StepUntil([&] {
      const bool table = LocalizationManager::instance && LocalizationManager::instance->hasTable();
      if (table && tableTime < 0) tableTime = w.time().time;
      return table && (tableOnly || (CacheManager::Instance && DatabaseManager::Instance &&
                                     DatabaseManager::Instance->hasAnswer()));
    }));
    return w;
  }
  /// The component of the title scene's object at `path`.
  template <class T>
  T& On(const std::string& path) {
    GameObject* g = Object(path);
    T* c = g ? g->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error("no " + path);
    return *c;
  }
  GameObject* Object(const std::string& path) {
    GameObject* found = nullptr;
    world().ForEachObject([&](GameObject& g) {
      if (!found && g.Path() == path) found = &g;
    });
    return found;
  }
  /// Clicks the button at `path` (as a tap does) and runs a frame.
  void Click(const std::string& path) {
    On<Button>(path).Click();
    Step();
  }
  [[nodiscard]] std::string Label(const std::string& path) { return On<Text>(path).text; }

  double tableTime = -1;  ///< game time at the end of the frame the first table arrived in
};

}  // namespace bh::test
