/*
 * Connects the game's folders to the platform. RegisterGameComponents fills the registries of
 * component types and content checks, which take no world. InstallGameServices then gives one
 * world its backends, choosing between a server and local files or memory. For a stage started
 * without the menus, PrepareGameForDirectRun and ApplyDirectRunSettings supply what the menus
 * would have set. Callbacks made here look up services and managers when they are called, so those
 * may be installed later.
 */
#include "app/SubsystemRegistry.h"

#include "app/ContentValidator.h"
#include "app/EngineContentChecks.h"
#include "app/GameRunResult.h"
#include "app/demo/DemoComponents.h"
#include "bosses/BossComponents.h"
#include "content/ContentComponents.h"
#include "content/ContentTexts.h"
#include "economy/EconomyComponents.h"
#include "enemies/EnemiesComponents.h"
#include "enemies/EnemyDeathClipCheck.h"
#include "enemies/acts/EnemyActComponents.h"
#include "enemies/chasers/ChaserComponents.h"
#include "enemies/melee/MeleeComponents.h"
#include "localization/DownloadTextSource.h"
#include "localization/LocalizationComponents.h"
#include "localization/LocalizationContentCheck.h"
#include "menus/MenusComponents.h"
#include "menus/StoryContentCheck.h"
#include "localization/LocalizationManager.h"
#include "online/DatabaseStageRecords.h"
#include "online/OnlineComponents.h"
#include "online/OnlineKeys.h"
#include "platform/core/World.h"
#include "platform/physics/LayerPlan.h"
#include "platform/services/AppServices.h"
#include "platform/services/CurlPackageService.h"
#include "platform/services/HttpJsonDatabase.h"
#include "platform/services/HttpSignInService.h"
#include "platform/services/JsonLinesAnalytics.h"
#include "platform/services/JsonLinesCrashReporter.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/LocalPurchaseService.h"
#include "platform/services/LocalStoreReview.h"
#include "platform/services/LocalVideoAds.h"
#include "platform/services/ServerConnection.h"
#include "platform/services/SqliteJsonDatabase.h"
#include "platform/services/SqliteSignInService.h"
#include "procedural/ProceduralComponents.h"
#include "player/MainStatusManager.h"
#include "player/PlayerComponents.h"
#include "stage/StageComponents.h"
#include "stage/gimmicks/StageGimmickComponents.h"

namespace bh {

// Besides component types, this registers two kinds of content validation. A content check is
// given a world, a file and its parsed document, while a content pass is given the content root
// and finds its own files.
void RegisterGameComponents() {
  RegisterDemoComponents();
  InstallGameRunResult();
  RegisterPlayerComponents();
  RegisterEnemiesComponents();
  RegisterEnemyActComponents();
  RegisterMeleeComponents();
  RegisterChaserComponents();
  RegisterContentCheck("templates", CheckEnemyDeathClip);
  RegisterStageGimmickComponents();
  RegisterStageComponents();
  RegisterBossComponents();
  // The parsed plan is thrown away: running the parser over the document is the whole check.
  RegisterContentCheck(LayerPlan::FILE_NAME, [](World&, const auto&, const auto& doc) { (void)LayerPlan::Parse(doc, LayerPlan::FILE_NAME); });
  RegisterProceduralComponents();
  RegisterEngineContentChecks();
  RegisterOnlineComponents();
  RegisterEconomyComponents();
  RegisterLocalizationComponents();
  RegisterContentPass("localization", [](const std::filesystem::path& root) { return CheckLocalizationContent(root); });
  RegisterMenusComponents();
  RegisterContentPass("stories", [](const std::filesystem::path& root) { return CheckStoryContent(root); });
  RegisterContentComponents();
  RegisterContentCheck("packages", CheckPackageSource);
  // As with the layer plan, the catalogue is parsed only to test it. The file's path goes along so
  // that the parser can name it.
  RegisterContentCheck("store", [](World&, const auto& file, const auto& doc) {
    (void)LocalPurchaseService::ParseCatalogue(doc, file.string());
  });
  // The content windows' texts come from the text table once it is loaded.
  ContentTexts::lookup = [](const std::string& key) {
    // The manager is looked up on each call because it may not exist yet when this is registered.
    // Without a manager, or with an empty text, the key itself is returned, so a window shows the
    // key and not a blank.
    const std::string text = LocalizationManager::instance ? LocalizationManager::instance->GetLocalizedValue(key) : "";
    return text.empty() ? key : text;
  };
  // Each subsystem folder adds its registration call here.
}

void InstallGameServices(World& world) {
  // The embedded backends, under the world's data directory (none: the database and the
  // accounts in memory, no report or event files).
  const auto& dir = world.options().dataDir;
  // The callbacks below capture this plain pointer, so the services that hold them must not call
  // them after the world is gone.
  World* w = &world;
  // Gives the backends a way to hand a function and a delay to this world without depending on
  // World themselves.
  auto post = [w](std::function<void()> fn, float delay) { w->Post(std::move(fn), delay); };
  // A non-empty address selects the server for both the database and the sign-in; otherwise both
  // are local. They are switched together, so accounts and player data come from the same place.
  if (const std::string server = ServerConnection::AddressSetting(world.options().server, dir); !server.empty()) {
    // The player database and the sign-in on brindlehop-server (one connection, so a token
    // from a sign-in serves that player's writes); the device secret lives in the device store.
    ServerConnection::Options net;
    net.frame = [w] { return w->time().frameCount; };
    // Fetched at each call because this function does not install a key-value store. Whichever
    // store the world has at that moment is used.
    net.deviceStore = [w] { return w->services().Get<IKeyValueStore>(); };
    auto connection = std::make_shared<ServerConnection>(server, post, net);
    // Reads the saved player id afresh each time, so a sign-in that changes it is seen by the next
    // request. Without a store it gives an empty string.
    auto player = [w] {
      auto* store = w->services().Get<IKeyValueStore>();
      return store ? store->GetString(PLAYER_ID_SAVE_NAME, "") : std::string();
    };
    world.services().Set<IJsonDatabase>(std::make_shared<HttpJsonDatabase>(connection, player));
    world.services().Set<ISignInService>(std::make_shared<HttpSignInService>(connection, post, player));
  } else {
    // SQLite takes the name ":memory:" as a database held in memory, which is gone once its
    // connection closes. The database and the accounts each open their own.
    world.services().Set<IJsonDatabase>(std::make_shared<SqliteJsonDatabase>(
        dir.empty() ? std::filesystem::path(":memory:") : dir / "database.sqlite", post));
    SqliteSignInService::Options signIn;
    signIn.clock = [w] { return w->time().time; };  // the clock World::Post delays run on
    world.services().Set<ISignInService>(std::make_shared<SqliteSignInService>(
        dir.empty() ? std::filesystem::path(":memory:") : dir / "accounts.sqlite", post, signIn));
  }
  world.services().Set<ICrashReporter>(
      std::make_shared<JsonLinesCrashReporter>(dir.empty() ? std::filesystem::path() : dir / "crash_reports.jsonl"));
  world.services().Set<IAnalytics>(
      std::make_shared<JsonLinesAnalytics>(dir.empty() ? std::filesystem::path() : dir / "analytics.jsonl"));
  // The text tables come as the packages "local_data/ja" and "local_data/en" through the download path.
  world.services().Set<ITextPackageSource>(std::make_shared<DownloadTextSource>());
  // Packages: downloaded with libcurl, cached under bundle_cache/ (no disk cache without a data directory).
  world.services().Set<IPackageService>(
      std::make_shared<CurlPackageService>(dir.empty() ? std::filesystem::path() : dir / "bundle_cache"));
  world.services().Set<IApplication>(std::make_shared<EmbeddedApplication>());
  // Ads, the store and the review prompt: local screens; services.json or BRINDLEHOP_FAULT_*
  // make them fail, cancel or never answer.
  LocalVideoAds::Options ads;
  // The fault setting is read once, here at installation, and handed over in the options. The
  // store and the review prompt below do the same under their own names.
  ads.fault = ServiceFaultSetting(dir, "ads");
  world.services().Set<IVideoAds>(std::make_shared<LocalVideoAds>(world, ads));
  LocalPurchaseService::Options store;
  store.fault = ServiceFaultSetting(dir, "purchases");
  // The catalogue is read from the content root, while the purchases file lies in the data
  // directory. Without a data directory the path is empty.
  world.services().Set<IPurchaseService>(std::make_shared<LocalPurchaseService>(
      world, world.options().contentRoot / LocalPurchaseService::CATALOGUE,
      dir.empty() ? std::filesystem::path() : dir / "purchases.sqlite", store));
  LocalStoreReview::Options review;
  review.fault = ServiceFaultSetting(dir, "review");
  world.services().Set<IStoreReview>(std::make_shared<LocalStoreReview>(world, review));
  ApplyStorageSettings(world);
  // One object is installed under two interfaces, so stage records and received gems go through
  // the same instance. Two separate objects would each keep their own state.
  auto records = std::make_shared<DatabaseStageRecords>(world);
  world.services().Set<StageRecordService>(records);
  world.services().Set<StageGemReceiver>(records);
}

void PrepareGameForDirectRun(World& world) {
  // Only the online folder has anything to prepare for a direct run.
  PrepareOnlineForDirectRun(world);
}

void ApplyDirectRunSettings(World&, const nlohmann::json& settings) {
  MainStatusManager* m = MainStatusManager::Instance;
  // Does nothing before the status manager exists, so the call has to come after that manager is
  // created.
  if (!m || !settings.is_object()) return;
  // Each key is taken on its own: a missing or non-integer value leaves the current chapter or
  // stage as it was.
  if (settings.contains("chapter") && settings["chapter"].is_number_integer()) m->chapter = settings["chapter"].get<int>();
  if (settings.contains("stage") && settings["stage"].is_number_integer()) m->stage = settings["stage"].get<int>();
}

}  // namespace bh
