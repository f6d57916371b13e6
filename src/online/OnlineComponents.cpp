/*
 * Registers the online component types by name and prepares a run that skips the title and login.
 * The preparation first creates the missing singletons, then waits for the database, and last
 * loads the stored player or makes a new one. It goes on without a player record when the database
 * or the record cannot be had, or when a new id might replace an existing player's.
 */
#include "online/OnlineComponents.h"

#include "online/AccountDeleteWindow.h"
#include "online/DataTransferWindow.h"
#include "online/DatabaseManager.h"
#include "online/LoginMenuWindow.h"
#include "online/LoginMessageWindow.h"
#include "online/LoginWindow.h"
#include "online/MailLoginWindow.h"
#include "online/NoLoginWarningWindow.h"
#include "online/SelectMailLoginWindow.h"
#include "online/OnlineKeys.h"
#include "online/RankUIManager.h"
#include "online/RankingContentView.h"
#include "online/SimpleWindow.h"
#include "online/UserName.h"
#include "online/UserNameWindow.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/services/KeyValueStore.h"

namespace bh {

namespace {
// Each name serves both as the registered type to look up and as the name of the object created
// for it.
constexpr const char* SINGLETONS[] = {"MainStatusManager", "CacheManager", "DatabaseManager", "LocalizationManager",
                                      "AdsManager"};
// The limit holds for each wait by itself, not for the whole set-up.
constexpr int DIRECT_RUN_WAIT_ROUNDS = 120;

// Settling delivers the answers without running frames, so a direct run starts at frame 0
// whether the record had to be made or was already there.
template <class Pred>
bool StepUntil(World& world, Pred done) {
  return world.SettleUntil(done, DIRECT_RUN_WAIT_ROUNDS);
}
}  // namespace

// Must run before PrepareOnlineForDirectRun, which looks up its singletons by registered name and
// skips those it does not find.
void RegisterOnlineComponents() {
  auto& r = TypeRegistry::Get();
  r.Add<AccountDeleteWindow>("AccountDeleteWindow");
  r.Add<DataTransferWindow>("DataTransferWindow");
  r.Add<DatabaseManager>("DatabaseManager");
  r.Add<LoginMenuWindow>("LoginMenuWindow");
  r.Add<LoginMessageWindow>("LoginMessageWindow");
  r.Add<LoginWindow>("LoginWindow");
  r.Add<MailLoginWindow>("MailLoginWindow");
  r.Add<NoLoginWarningWindow>("NoLoginWarningWindow");
  r.Add<RankUIManager>("RankUIManager");
  r.Add<RankingContentView>("RankingContentView");
  r.Add<SelectMailLoginWindow>("SelectMailLoginWindow");
  r.Add<SimpleWindow>("SimpleWindow");
  r.Add<UserName>("UserName");
  r.Add<UserNameWindow>("UserNameWindow");
}

void PrepareOnlineForDirectRun(World& world) {
  // Singletons whose types are not part of the program yet are left out.
  for (const char* name : SINGLETONS) {
    if (!TypeRegistry::Get().Find(name)) continue;
    bool present = false;
    // Searches all objects for the component, whatever the object is called, so a singleton the
    // scene already has is not created twice.
    world.ForEachObject([&](GameObject& g) { present = present || g.GetComponentByName(name); });
    if (present) continue;
    GameObject& g = world.CreateObject(name);
    g.AttachComponent(TypeRegistry::Get().Create(name));
    world.DontDestroyOnLoad(g);
  }
  // Read after the loop, since the manager may have been created only there.
  DatabaseManager* m = DatabaseManager::Instance;
  if (!m) return;
  // The wait ends on any answer, good or bad; isReady then tells the two apart.
  if (!StepUntil(world, [m] { return m->hasAnswer(); }) || !m->isReady()) {
    Log::Error("direct run: the database is not available; the stage runs without a player record");
    return;
  }
  const std::string stored = Prefs().GetString(PLAYER_ID_SAVE_NAME, "");
  if (!stored.empty()) {
    m->LoadOrRepairPlayerData(stored);
    if (!StepUntil(world, [m] { return m->playerData.has_value(); }))
      Log::Error("direct run: the record of player " + stored + " could not be read; the stage runs without it");
    // Returns even when the record could not be read, so a stored id is never replaced by a new
    // player here.
    return;
  }
  if (const std::string problem = Prefs().Problem(); !problem.empty()) {
    // The stored id went with the unreadable store: a record in the database may be this
    // player's, and a new id would orphan it.
    bool answered = false, players = false;
    if (auto* db = world.services().Get<IJsonDatabase>())
      db->Get({"Player"}, [&](const DataSnapshot& s) { answered = true, players = s.exists; });
    // Only a clear answer that no player exists lets the run go on to a new one. No answer, or no
    // database service at all, counts like existing players.
    if (!StepUntil(world, [&] { return answered; }) || players) {
      Log::Error("direct run: " + problem + "; the player id it held is unknown, so this run plays without a " +
                 "player record and saves nothing (the player records in the database are kept)");
      return;
    }
  }
  m->CreatePlayerData();
}

}  // namespace bh
