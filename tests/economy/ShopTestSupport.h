/*
 * Starts a game world whose clock, analytics, ads, store and review prompt are local objects held
 * by the fixture as well as by the world, so a test can steer and read the very services the game
 * uses. Launch must come first: it builds the world, installs the services, prepares the game and
 * loads the Japanese texts, and the other helpers work on that world. record() gives the live
 * player values and Stored() those in the database; comparing them shows whether a change was
 * saved.
 */
#pragma once
// A menu world for the shop, item and reward tests: the player record, the text tables, the
// local store, ad player and review prompt, a settable clock and a recording analytics service.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/SubsystemRegistry.h"
#include "common/TestWorld.h"
#include "localization/ContentFolderTextSource.h"
#include "online/DatabaseManager.h"
#include "online/SimpleWindow.h"
#include "platform/core/GameObject.h"
#include "platform/services/Analytics.h"
#include "platform/services/LocalClock.h"
#include "platform/services/LocalPurchaseService.h"
#include "platform/services/LocalStoreReview.h"
#include "platform/services/LocalVideoAds.h"
#include "platform/services/SqliteJsonDatabase.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh::test {

class RecordingAnalytics : public IAnalytics {
 public:
  struct Event {
    std::string name;
    AnalyticsParams params;
  };
  // Copies the name, since the view need not outlive the call. Events keep the order in which they
  // were logged.
  void LogEvent(std::string_view name, const AnalyticsParams& params) override { events.push_back({std::string(name), params}); }
  /// The earn-virtual-currency events as (currency, value).
  std::vector<std::pair<std::string, std::int64_t>> Earned() const {
    // Goes by position: the first parameter must hold the currency as a string and the second the
    // amount as a 64-bit integer. std::get throws if a value has another type.
    std::vector<std::pair<std::string, std::int64_t>> out;
    for (const Event& e : events)
      if (e.name == EVENT_EARN_VIRTUAL_CURRENCY)
        out.emplace_back(std::get<std::string>(e.params[0].second), std::get<std::int64_t>(e.params[1].second));
    return out;
  }
  std::vector<Event> events;
};

class MenuWorldTest : public WorldTest {
 protected:
  static constexpr float DT = 1.0f / 60.0f;
  static constexpr LocalDateTime NOON{2026, 6, 10, 12, 0, 0};

  void SetUp() override {
    WorldTest::SetUp();
    Log::SetEchoLevel(LogLevel::Error);
  }
  /// A fresh run on the same device data with the record loaded and the services installed.
  void Launch(LocalDateTime now = NOON) {
    MakeWorld();
    world().services().Set<ITextPackageSource>(std::make_shared<ContentFolderTextSource>(GameContent()));
    clock = std::make_shared<SettableLocalClock>(now);
    world().services().Set<ILocalClock>(clock);
    analytics = std::make_shared<RecordingAnalytics>();
    world().services().Set<IAnalytics>(analytics);
    // Short delays keep the tests quick but are not zero: a test steps the world past 0.1 s for an
    // answer and past 2 s more for a whole video, for example with StepSeconds.
    LocalVideoAds::Options ao;
    ao.videoSeconds = 2.0f;
    ao.latencySeconds = 0.1f;
    ads = std::make_shared<LocalVideoAds>(world(), ao);
    world().services().Set<IVideoAds>(ads);
    LocalPurchaseService::Options so;
    so.latencySeconds = 0.1f;
    // The purchase file lies in the device data folder, so a second Launch in the same test opens
    // the same purchases.
    store = std::make_shared<LocalPurchaseService>(world(), GameContent() / LocalPurchaseService::CATALOGUE,
                                                   data_.path() / "purchases.sqlite", so);
    world().services().Set<IPurchaseService>(store);
    LocalStoreReview::Options ro;
    ro.latencySeconds = 0.1f;
    review = std::make_shared<LocalStoreReview>(world(), ro);
    world().services().Set<IStoreReview>(review);
    // Comes after the services are set, so that the game's own start already meets the local ones.
    PrepareGameForDirectRun(world());
    ASSERT_TRUE(DatabaseManager::Instance && DatabaseManager::Instance->playerData);
    // The Japanese table, loaded over the first frames.
    auto* texts = world().services().Get<ITextLocalization>();
    ASSERT_TRUE(texts);
    texts->SetCurrentLanguage("ja");
    texts->LoadLocalizedText();
    Step(5, DT);
    // The tests compare Japanese texts, so a table that did not load stops the setup here instead
    // of causing odd mismatches later.
    ASSERT_EQ(Localize("DIAMOND"), "ダイヤ");
  }
  PlayerData& record() { return *DatabaseManager::Instance->playerData; }
  /// The record as stored in the database file (what the next run reads).
  nlohmann::json Stored(const std::string& field) {
    // The cast is unchecked: the installed database has to be the SQLite one.
    auto& db = static_cast<SqliteJsonDatabase&>(*world().services().Get<IJsonDatabase>());
    auto s = db.ReadNow({"Player", DatabaseManager::Instance->playerID, field});
    // A field that was never stored gives a JSON null, which equals no number, so a comparison
    // fails plainly.
    return s && s->exists ? s->value : nlohmann::json();
  }
  Text& NewText(const std::string& name) { return world().CreateObject(name).AddComponent<Text>(); }
  Button& NewButton(const std::string& name) { return world().CreateObject(name).AddComponent<Button>(); }
  Image& NewImage(const std::string& name) { return world().CreateObject(name).AddComponent<Image>(); }
  template <class W>
  W& NewWindow(const std::string& name) {
    GameObject& g = world().CreateObject(name);
    return g.AddComponent<W>();
  }
  void StepSeconds(float s, float dt = 0.1f) {
    // Whole steps are taken, so the time is rounded up: 0.25 s at 0.1 s per step makes three
    // steps, 0.3 s in all.
    for (float t = 0; t < s; t += dt) world().Step(dt);
  }

  // Empty until Launch. A second Launch puts new objects here, so the recorded events start from
  // none again.
  std::shared_ptr<SettableLocalClock> clock;
  std::shared_ptr<RecordingAnalytics> analytics;
  std::shared_ptr<LocalVideoAds> ads;
  std::shared_ptr<LocalPurchaseService> store;
  std::shared_ptr<LocalStoreReview> review;
};

}  // namespace bh::test
