// Answers arrive on the main loop after the call returns, so every callback re-checks that
// the manager still exists (a Ref) before it touches the manager's state.
#include "online/DatabaseManager.h"

#include <charconv>

#include "online/AccountDeleteWindow.h"
#include "online/BounusRankingData.h"
#include "online/ClearStar.h"
#include "online/ClearTimeText.h"
#include "online/DateTimeText.h"
#include "online/MailLoginWindow.h"
#include "online/OnlineKeys.h"
#include "online/StageGemReceiver.h"
#include "platform/core/World.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/DatabasePath.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/SignInService.h"
#include "platform/core/WorldStatics.h"

namespace bh {

using nlohmann::json;

DatabaseManager* DatabaseManager::Instance = nullptr;
namespace {
// The constant exists only for its initialiser, which registers Instance together with nullptr.
[[maybe_unused]] const bool setAside = RegisterWorldStatic(DatabaseManager::Instance, static_cast<DatabaseManager*>(nullptr));
}  // namespace

namespace {
constexpr int BONUS_CHAPTER_LIMIT = 100;

// Ids become parts of database paths. Callers return at once on false, before they change the
// preferences, the local state or the database.
bool ValidId(const std::string& id, std::string_view operation) {
  if (IsValidDbKey(id)) return true;
  Log::Error(std::string(operation) + " refused: \"" + id + "\" is not a valid database key");
  return false;
}

/// "Bounus" for a chapter above 100; any other text stays as it is.
std::string RankingChapter(const std::string& chapter) {
  // The whole text must be a number: "101" becomes "Bounus", while "100" and "101a" stay. "Bounus"
  // itself stays too, so mapping a chapter twice does no harm.
  int n = 0;
  auto r = std::from_chars(chapter.data(), chapter.data() + chapter.size(), n);
  if (r.ec == std::errc() && r.ptr == chapter.data() + chapter.size() && n > BONUS_CHAPTER_LIMIT) return "Bounus";
  return chapter;
}

// Neither clear stars nor ranking entries are filed for this stage; SaveClearStar and
// SaveRankingData return on it first.
bool IsTutorialStage(const std::string& chapter, const std::string& stage) { return chapter == "1" && stage == "1"; }

/// The replay that stands for a figure ("time" or "score") in a stored {"time", "score"}
/// node: a missing "score" means one run gave both; "" for none.
std::string StoredReplay(const json& stored, const std::string& figure) {
  if (!stored.is_object()) return {};
  // The test is for the key, not for its content: {"time": "A"} gives "A" for the score, but
  // {"time": "A", "score": ""} gives "", because that score's run left no replay.
  const std::string key = figure == "score" && !stored.contains("score") ? "time" : figure;
  return stored.contains(key) && stored[key].is_string() ? stored[key].get<std::string>() : std::string();
}

/// A filing that keeps one of the entry's figures writes only the replay keys that change:
/// the kept figure's replay, already stored (and on a verifying server already checked),
/// stays where it is. "score" is written too when the time's replay that also stood for the
/// score moves on: the score then keeps that old run under its own key ("" when its run left
/// no replay, so that a score row never shows the time's run).
std::vector<std::pair<std::string, json>> KeptFigureReplayWrites(const json& stored,
                                                                 const DatabaseManager::RankingFiling& f,
                                                                 const std::string& replay) {
  // Example: stored is {"time": "A"} and a new run with replay "B" improves only the time. Then
  // time is "B", score is "A", and both keys are written. With {"time": "A", "score": "B"} and a
  // run "C" that improves only the score, just "score" is written.
  const std::string time = f.timeFromNewRun ? replay : StoredReplay(stored, "time");
  const std::string score = f.scoreFromNewRun ? replay : StoredReplay(stored, "score");
  json want = json::object();
  if (!time.empty()) want["time"] = time;
  // An equal replay is left out, since a missing "score" already means that the time's replay
  // stands for both.
  if (score != time) want["score"] = score;
  std::vector<std::pair<std::string, json>> writes;
  for (const char* key : {"time", "score"}) {
    const json now = stored.is_object() && stored.contains(key) ? stored[key] : json();
    // A key that is stored but no longer wanted gets a null value, which differs from the stored
    // one and so is listed as a write.
    const json next = want.contains(key) ? want[key] : json();
    if (now != next) writes.emplace_back(key, next);
  }
  return writes;
}
}  // namespace

void DatabaseManager::Reflect(TypeBuilder<DatabaseManager>& b) {
  b.Field("mailLoginWindow", &DatabaseManager::mailLoginWindow)
      .Field("accountDeleteWindow", &DatabaseManager::accountDeleteWindow);
}

// Keeps a single manager across scene loads and starts the availability check. Until that check
// succeeds, Db() returns null and the operations that need the database do nothing but log.
void DatabaseManager::Awake() {
  // A scene loaded again brings its own copy of the manager. The copy destroys itself, and the
  // first one keeps its player id and loaded data.
  if (Instance && Instance != this) {
    world().Destroy(&gameObject());
    return;
  }
  Instance = this;
  world().DontDestroyOnLoad(gameObject());
  auto* db = world().services().Get<IJsonDatabase>();
  if (!db) {
    answered_ = true;
    Log::Error("Database dependency status: UnavailableMissing (no database service installed)");
    return;
  }
  Ref<DatabaseManager> self(this);
  db->CheckAvailability([self](bool available, const std::string& status) {
    DatabaseManager* m = self.get();
    if (!m) return;
    // answered_ says that the check is over, whatever its result; ready_ says that the database
    // can be used. On failure only answered_ is set.
    m->answered_ = true;
    if (!available) {
      Log::Error("Could not resolve all database dependencies: " + status);
      return;
    }
    auto* d = m->world().services().Get<IJsonDatabase>();
    if (!d) return;
    Log::Warning("DatabaseUrl: " + RedactCredentials(d->Address()));
    m->ready_ = true;
    if (MailLoginWindow* w = m->mailLoginWindow.get()) w->auth = m->world().services().GetShared<ISignInService>();
    // The window looks up the player's record, so this waits until the database is known to be
    // available.
    if (AccountDeleteWindow* w = m->accountDeleteWindow.get()) w->DeleteButtonInit();
    m->HookCrashReports();
  });
}

void DatabaseManager::OnDestroy() {
  // A duplicate destroyed by Awake also comes through here and must not clear the pointer to the
  // manager that stays.
  if (Instance == this) Instance = nullptr;
}

void DatabaseManager::DumpExtra(json& out) const {
  // Ids and dates differ from run to run; the dump of a run must not.
  out["ready"] = ready_;
  out["hasPlayerData"] = playerData.has_value();
}

void DatabaseManager::HookCrashReports() {
  auto reporter = world().services().GetShared<ICrashReporter>();
  if (!reporter) {
    Log::Warning("no crash-report service installed; errors are not reported");
    return;
  }
  // The callback holds the reporter itself and not the manager, so it touches no manager state.
  // Only errors and asserts are passed on; warnings, which this class also uses for progress
  // messages, are not.
  crashHook_ = Log::Subscribe([reporter](LogLevel level, std::string_view message, std::string_view stackTrace) {
    if (level != LogLevel::Error && level != LogLevel::Assert) return;
    static bool reporting = false;  // a failing report must not report itself
    if (reporting) return;
    reporting = true;
    reporter->RecordException("[" + std::string(LogLevelName(level)) + "] " + std::string(message) +
                              "\n--- stackTrace ---\n" + std::string(stackTrace));
    reporting = false;
  });
}

// The gate to the database for the operations below. It returns null and logs the operation's name
// while ready_ is false or the service is absent, so each caller must test the result.
IJsonDatabase* DatabaseManager::Db(std::string_view operation) const {
  auto* db = ready_ ? world().services().Get<IJsonDatabase>() : nullptr;
  if (!db) Log::Error(std::string(operation) + ": the database is not available");
  return db;
}

// Makes a new record and takes it as the current player in the preferences, in memory and in the
// database. The id and the database are checked first, so a refused call does not leave the device
// with an id that has no record.
void DatabaseManager::CreatePlayerData(const std::string& createPlayerID, bool isLoginMailAddress) {
  if (!ValidId(createPlayerID, "CreatePlayerData")) return;
  IJsonDatabase* db = Db("CreatePlayerData");
  if (!db) return;
  Prefs().SetString(PLAYER_ID_SAVE_NAME, createPlayerID);
  Prefs().Save();
  playerID = createPlayerID;
  PlayerData data = PlayerData::New();
  CheckLanguage(data);
  data.loginMailAddress = isLoginMailAddress;
  playerData = data;
  db->Set({"Player", createPlayerID}, data.ToJson());
}

void DatabaseManager::CreatePlayerData() {
  IJsonDatabase* db = Db("CreatePlayerData");
  if (!db) return;
  // The database supplies the new key. An empty key means none could be made, and the device then
  // keeps the id it has.
  std::string key = db->NewKey({"Player"});
  if (key.empty()) return;
  CreatePlayerData(key, false);
}

// Makes the given data the current player's under the given id, on the device and in the database.
// ChangePlayerID uses it for a device that has no stored id yet.
void DatabaseManager::SaveDatabasePlayerData(const std::string& savePlayerID, const PlayerData& data) {
  if (!ValidId(savePlayerID, "SaveDatabasePlayerData")) return;
  IJsonDatabase* db = Db("SaveDatabasePlayerData");
  if (!db) return;
  Prefs().SetString(PLAYER_ID_SAVE_NAME, savePlayerID);
  Prefs().Save();
  playerID = savePlayerID;
  playerData = data;
  db->Set({"Player", savePlayerID}, data.ToJson());
}

// Loads a player's record and adopts it as the current one. `getFinishAction` runs only after a
// record has been read and taken over; a refused id, a missing database or an unreadable record
// ends without calling it.
void DatabaseManager::SetupDatabasePlayerData(const std::string& getPlayerID, std::function<void()> getFinishAction) {
  if (!ValidId(getPlayerID, "SetupDatabasePlayerData")) return;
  IJsonDatabase* db = Db("SetupDatabasePlayerData");
  if (!db) return;
  Ref<DatabaseManager> self(this);
  db->Get({"Player", getPlayerID}, [self, getPlayerID, finish = std::move(getFinishAction)](const DataSnapshot& snap) {
    DatabaseManager* m = self.get();
    if (!m) return;
    if (snap.exists) {
      if (m->SaveLocalPlayerData(snap, getPlayerID) && finish) finish();
      return;
    }
    Log::Warning("Snapshot data empty");
    // The fallback reads the record of the player currently loaded. With no such player, or with
    // the id that was just found empty, a second read could bring nothing new.
    if (m->playerID.empty() || m->playerID == getPlayerID) return;
    IJsonDatabase* d = m->Db("SetupDatabasePlayerData");
    if (!d) return;
    d->Get({"Player", m->playerID}, [self, getPlayerID, finish](const DataSnapshot& fallback) {
      DatabaseManager* mm = self.get();
      if (!mm || !fallback.exists) return;
      // The record found under the current id is adopted under the requested one, which becomes
      // the id in memory and in the preferences.
      if (mm->SaveLocalPlayerData(fallback, getPlayerID) && finish) finish();
    });
  });
}

void DatabaseManager::LoadOrRepairPlayerData(const std::string& storedPlayerID) {
  if (!ValidId(storedPlayerID, "LoadOrRepairPlayerData")) return;
  IJsonDatabase* db = Db("LoadOrRepairPlayerData");
  if (!db) return;
  Ref<DatabaseManager> self(this);
  db->Get({"Player", storedPlayerID}, [self, storedPlayerID](const DataSnapshot& snap) {
    DatabaseManager* m = self.get();
    if (!m) return;
    if (!snap.exists || !snap.value.is_object()) {
      // Nothing there to keep (a lost database, a scalar where the record was): a new record
      // under the same id, so the device keeps its player.
      Log::Error("player record " + storedPlayerID + (snap.exists ? " is not a record" : " is missing") +
                 "; a new one is made under the same id");
      m->CreatePlayerData(storedPlayerID, false);
      return;
    }
    std::vector<std::string> unreadable;
    PlayerData data = PlayerData::Readable(snap.value, unreadable);
    if (!unreadable.empty()) {
      // Only the fields that cannot be read take their new-record value; stars, gems and
      // items that read are kept.
      std::string names;
      std::vector<std::pair<DbPath, json>> repair;
      // `data` already holds the new-record value for each unreadable field, so its JSON supplies
      // the values to write back.
      const json fresh = json(data.ToJson());
      for (const auto& key : unreadable) {
        names += (names.empty() ? "" : ", ") + key;
        repair.push_back({{"Player", storedPlayerID, key}, fresh[key]});
      }
      data.updatedAt = LocalDateTimeText();
      repair.push_back({{"Player", storedPlayerID, "updatedAt"}, data.updatedAt});
      Log::Error("player record " + storedPlayerID + ": unreadable field(s) " + names +
                 " reset to their new-record values; the rest of the record is kept");
      IJsonDatabase* d = m->Db("LoadOrRepairPlayerData");
      if (!d) return;
      // Only the unreadable fields and updatedAt are sent. Writing the whole record would also
      // replace the fields that were read well.
      d->Update(std::move(repair));
    }
    // The id is set before CheckLanguage, which saves a language it fills in only when there is a
    // player id.
    m->playerID = storedPlayerID;
    m->playerData = data;
    m->CheckLanguage(*m->playerData);
  });
}

// Takes a loaded record as the current player and tells whether it could. The record is parsed
// before anything is assigned, so on false the previous id, preferences and player data all stand.
bool DatabaseManager::SaveLocalPlayerData(const DataSnapshot& snapshot, const std::string& savePlayerID) {
  if (!ValidId(savePlayerID, "SaveLocalPlayerData")) return false;
  auto data = PlayerData::FromJson(snapshot.value);
  if (!data) {
    Log::Error("player record " + savePlayerID + " cannot be read; it is left as it is");
    return false;
  }
  playerID = savePlayerID;
  Prefs().SetString(PLAYER_ID_SAVE_NAME, savePlayerID);
  Prefs().Save();
  playerData = *data;
  CheckLanguage(*playerData);
  return true;
}

// Writes one field of the current player's record and stamps updatedAt in the same update, so the
// date moves with the change. It does not touch playerData; the caller keeps the local copy in
// step.
void DatabaseManager::RequestSaveDatabase(const std::string& key, const json& value) {
  if (!ValidId(playerID, "RequestSaveDatabase") || !ValidId(key, "RequestSaveDatabase")) return;
  IJsonDatabase* db = Db("RequestSaveDatabase");
  if (!db) return;
  db->Update({{{"Player", playerID, key}, value}, {{"Player", playerID, "updatedAt"}, LocalDateTimeText()}});
}

// Only builds the path and checks nothing, so the caller validates the id first, as
// AccountDeleteWindow::DeleteButtonInit does.
DbPath DatabaseManager::GetPlayerDataReference(const std::string& getPlayerID, const std::string& key) const {
  return {"Player", getPlayerID, key};
}

// Moves the device's player to another id, for an account with an e-mail login. The stored id
// names the record to move; if that record is missing, the one under the id in memory is used. A
// device with no stored id gets a new record instead.
void DatabaseManager::ChangePlayerID(const std::string& changePlayerID) {
  if (!ValidId(changePlayerID, "ChangePlayerID")) return;
  IJsonDatabase* db = Db("ChangePlayerID");
  if (!db) return;
  const std::string origin = Prefs().GetString(PLAYER_ID_SAVE_NAME, "");
  if (origin.empty()) {
    PlayerData data = PlayerData::New();
    CheckLanguage(data);
    data.loginMailAddress = true;
    SaveDatabasePlayerData(changePlayerID, data);
    return;
  }
  if (!ValidId(origin, "ChangePlayerID")) return;
  Ref<DatabaseManager> self(this);
  db->Get({"Player", origin}, [self, origin, changePlayerID](const DataSnapshot& snap) {
    DatabaseManager* m = self.get();
    if (!m) return;
    if (snap.exists) {
      m->TakeMovedRecord(snap, origin, changePlayerID);
      return;
    }
    Log::Warning("Snapshot data empty");
    if (!IsValidDbKey(m->playerID)) return;
    IJsonDatabase* d = m->Db("ChangePlayerID");
    if (!d) return;
    d->Get({"Player", m->playerID}, [self, origin, changePlayerID](const DataSnapshot& fallback) {
      if (DatabaseManager* mm = self.get(); mm && fallback.exists) mm->TakeMovedRecord(fallback, origin, changePlayerID);
    });
  });
}

// Finishes the move for ChangePlayerID: `snap` is the record to copy, `origin` the id to give up.
// Nothing is changed on the device if the database is not available.
void DatabaseManager::TakeMovedRecord(const DataSnapshot& snap, const std::string& origin,
                                      const std::string& changePlayerID) {
  IJsonDatabase* db = Db("ChangePlayerID");
  if (!db) return;
  Prefs().SetString(PLAYER_ID_SAVE_NAME, changePlayerID);
  Prefs().Save();
  db->Set({"Player", changePlayerID}, snap.value);
  // When both ids are the same, removing the origin would delete the record that was just written.
  if (origin != changePlayerID) db->Remove({"Player", origin});
  // RequestSaveDatabase writes under playerID, so the new id must be in place first. The flag
  // follows the copy because the copied record may still hold the old value.
  playerID = changePlayerID;
  if (playerData) playerData->loginMailAddress = true;
  RequestSaveDatabase("loginMailAddress", true);
}

// Merges a run's stars into the stored ones and pays gems for those earned for the first time. It
// has to read before it writes, since the stored stars decide both the payment and the result.
void DatabaseManager::SaveClearStar(const std::string& chapter, const std::string& stage, bool clearStar1,
                                    bool clearStar2, bool clearStar3) {
  if (IsTutorialStage(chapter, stage)) return;
  if (!ValidId(playerID, "SaveClearStar")) return;
  IJsonDatabase* db = Db("SaveClearStar");
  if (!db) return;
  Log::Warning("Start SaveClearStarData...");
  DbPath path{"Player", playerID, "ClearStar", chapter, stage};
  Ref<DatabaseManager> self(this);
  const bool earned[3] = {clearStar1, clearStar2, clearStar3};
  db->Get(path, [self, path, e1 = earned[0], e2 = earned[1], e3 = earned[2]](const DataSnapshot& snap) {
    DatabaseManager* m = self.get();
    if (!m) return;
    ClearStar stored;
    if (snap.exists) {
      auto read = ClearStar::FromJson(snap.value);
      if (!read) {
        // Overwriting a record that cannot be read could lose stars and pay for them again, so it
        // stays untouched.
        Log::Error("clear stars at " + DbPathText(path) + " cannot be read; they are left as they are");
        return;
      }
      stored = *read;
    }
    int gems = 0;
    // Stars are only ever added. Stored true, false, false with a run that earns the first two
    // gives 2 gems and stores true, true, false; repeating that run gives 0 gems.
    for (auto [now, star] : {std::pair{e1, &stored.clearStar1}, {e2, &stored.clearStar2}, {e3, &stored.clearStar3}}) {
      if (now && !*star) {
        gems += 2;
        *star = true;
      }
    }
    if (gems > 0) m->AddStageGem(gems);
    if (IJsonDatabase* d = m->Db("SaveClearStar")) d->Set(path, stored.ToJson());
  });
}

// The gems go to the running stage rather than to the player's record. With no receiver, or one
// that refuses them, only a warning is logged.
void DatabaseManager::AddStageGem(int gems) {
  StageGemReceiver* stage = world().services().Get<StageGemReceiver>();
  if (!stage || !stage->AddStageGem(gems))
    Log::Warning("no running stage to take " + std::to_string(gems) + " clear-star gems");
}

// Reads a single star, without the rest of the record. A missing or non-boolean value answers
// false, but an invalid player id or a missing database gives no answer, so a caller must not wait
// on the callback.
void DatabaseManager::GetClearStar(const std::string& chapter, const std::string& stage, const char* star,
                                   std::function<void(bool)> callback) {
  if (!ValidId(playerID, "GetClearStar")) return;
  IJsonDatabase* db = Db("GetClearStar");
  if (!db || !callback) return;
  db->Get({"Player", playerID, "ClearStar", chapter, stage, star}, [callback](const DataSnapshot& snap) {
    callback(snap.exists && snap.value.is_boolean() && snap.value.get<bool>());
  });
}
void DatabaseManager::GetClearStar1(const std::string& c, const std::string& s, std::function<void(bool)> cb) {
  GetClearStar(c, s, "clearStar1", std::move(cb));
}
void DatabaseManager::GetClearStar2(const std::string& c, const std::string& s, std::function<void(bool)> cb) {
  GetClearStar(c, s, "clearStar2", std::move(cb));
}
void DatabaseManager::GetClearStar3(const std::string& c, const std::string& s, std::function<void(bool)> cb) {
  GetClearStar(c, s, "clearStar3", std::move(cb));
}

// Answers true when at least one player record already has this name. Without a database the
// callback is not called, which is not the same as the name being free.
void DatabaseManager::CheckDuplicationUserName(const std::string& userName, std::function<void(bool)> completeCallback) {
  IJsonDatabase* db = Db("CheckDuplicationUserName");
  if (!db || !completeCallback) return;
  DbQuery q;
  q.orderByChild = "userName";
  q.equalTo = userName;  // compared as a value, never used as a path
  db->Query({"Player"}, q, [completeCallback](const DataSnapshot& snap) {
    completeCallback(snap.exists && snap.ChildrenCount() > 0);
  });
}

// Files a deletion request under a new key and returns that key, or an empty string when nothing
// was filed. AccountDeleteWindow keeps the result as its sign that a request is pending.
std::string DatabaseManager::SendDeleteAccountData() {
  IJsonDatabase* db = Db("SendDeleteAccountData");
  if (!db) return {};
  std::string key = db->NewKey({"account_delete_requests"});
  if (key.empty()) return {};
  db->Update({{{"account_delete_requests", key, "user_id"}, Prefs().GetString(PLAYER_ID_SAVE_NAME, "")},
              {{"account_delete_requests", key, "state"}, "waiting_delete"},
              {{"account_delete_requests", key, "request_time"}, LocalDateTimeText()}});
  // The key is also kept on the device, so DeleteButtonInit can offer to withdraw the request
  // after a restart.
  Prefs().SetString(ACCOUNT_DELETE_REQUEST_ID_NAME, key);
  Prefs().Save();
  return key;
}

// Removes the request's whole node. The copy of its id in the preferences is left to the caller,
// which deletes it.
void DatabaseManager::SendCancelDeleteAccountData(const std::string& requestID) {
  if (!ValidId(requestID, "SendCancelDeleteAccountData")) return;
  if (IJsonDatabase* db = Db("SendCancelDeleteAccountData")) db->Remove({"account_delete_requests", requestID});
}

// Fills in a language only where the record holds -1, from the one stored on the device: "ja"
// gives 0 and "en" gives 1. Any other text leaves -1, so a later call can still fill it in.
void DatabaseManager::CheckLanguage(PlayerData& data) {
  if (data.language != -1) return;
  const std::string lang = Prefs().GetString(LANGUAGE_SAVE_NAME, "");
  if (lang == "ja") data.language = 0;
  else if (lang == "en") data.language = 1;
  else return;
  if (!playerID.empty()) data.SaveLanguage();
}

// Loads up to 100 ranking rows for one stage into the time list or the score list. The callback
// runs only after the list has been replaced.
void DatabaseManager::SetupRankingData(const std::string& chapter, const std::string& stage,
                                       RankingData::RankingDataType dataType, std::function<void()> completeCallback) {
  using Type = RankingData::RankingDataType;
  if (dataType != Type::TIME && dataType != Type::SCORE) return;
  IJsonDatabase* db = Db("SetupRankingData");
  if (!db) return;
  const std::string ch = RankingChapter(chapter);
  DbQuery q;
  q.orderByChild = dataType == Type::TIME ? "clearTime" : "score";
  // Queries sort upwards: the best times are the smallest and stand first, the best scores are the
  // largest and stand last.
  if (dataType == Type::TIME) q.limitToFirst = 100;
  else q.limitToLast = 100;
  Ref<DatabaseManager> self(this);
  db->Query({"Ranking", ch, stage}, q, [self, ch, stage, dataType, cb = std::move(completeCallback)](const DataSnapshot& snap) {
    DatabaseManager* m = self.get();
    if (!m) return;
    std::vector<RankingClientData> rows;
    for (const auto& [key, v] : snap.children) {
      const bool time = dataType == Type::TIME;
      const char* field = time ? "clearTime" : "score";
      // A bonus entry has no score: it reads as 0, as SaveRankingData reads it. Refusing
      // the row would stop every later bonus clear from being filed.
      const bool present = v.is_object() && v.contains(field);
      // A missing clearTime refuses the row, a missing score does not. One refused row ends the
      // whole load: the previous list stays and the callback is not run.
      if (!v.is_object() || !v.contains("userName") || !v["userName"].is_string() || (time && !present) ||
          (present && !v[field].is_number_integer())) {
        Log::Error("ranking entry " + key + " of " + ch + "-" + stage + " cannot be read: " + v.dump());
        return;
      }
      const int n = present ? v[field].get<int>() : 0;
      if (dataType == Type::TIME) rows.emplace_back(key, v["userName"].get<std::string>(), ClearTimeToText(n), 0);
      else rows.emplace_back(key, v["userName"].get<std::string>(), std::string(), n);
    }
    RankingDataList list(ch, stage, dataType, std::move(rows));
    if (dataType == Type::TIME) m->rankingTimeDataList = std::move(list);
    else m->rankingScoreDataList = std::move(list);
    if (cb) cb();
  });
}

// Files a run only if it beats the stored time or score, and merges it with the stored entry. It
// reads the entry, then the replays if one figure is kept, and hands the result to
// SendDatabaseRankingData.
void DatabaseManager::SaveRankingData(const std::string& chapter, const std::string& stage, const std::string& userName,
                                      int newRankingTime, int newRankingScore, const std::string& replay) {
  if (IsTutorialStage(chapter, stage)) return;
  if (!ValidId(playerID, "SaveRankingData")) return;
  IJsonDatabase* db = Db("SaveRankingData");
  if (!db) return;
  Log::Warning("Start SaveRankingData...");
  Ref<DatabaseManager> self(this);
  const std::string ch = RankingChapter(chapter);
  db->Get({"Ranking", ch, stage, playerID}, [self, ch, chapter, stage, userName, newRankingTime, newRankingScore,
                                             replay](const DataSnapshot& snap) {
    DatabaseManager* m = self.get();
    if (!m) return;
    // Starts as if both figures came from the new run, which is right when no entry exists yet.
    // The branches below put back whichever stored figure is better.
    RankingFiling f{chapter, stage, userName, newRankingTime, newRankingScore, true, true};
    if (snap.exists) {
      const json& v = snap.value;
      if (!v.is_object() || !v.contains("clearTime") || !v["clearTime"].is_number_integer() ||
          (v.contains("score") && !v["score"].is_number_integer())) {
        Log::Error("ranking entry of " + chapter + "-" + stage + " cannot be read: " + v.dump());
        return;
      }
      const int oldTime = v["clearTime"].get<int>();
      const int oldScore = v.value("score", 0);
      // The entry keeps the best time and the best score, each with the replay of its run.
      if (newRankingTime < oldTime) {
        // With 80 s and 500 points stored, a run of 75 s and 400 points files 75 and 500, the
        // score staying with the old run. An equal score counts as the new run's, so one replay
        // can stand for both.
        f.scoreFromNewRun = newRankingScore >= oldScore || ch == "Bounus";
        f.score = std::max(oldScore, newRankingScore);
      } else if (newRankingScore > oldScore && ch != "Bounus") {
        // With 80 s and 500 points stored, a run of 90 s and 600 points files 80 and 600. Bonus
        // stages never come here, as they rank by time only.
        f.time = oldTime;
        f.timeFromNewRun = false;
      } else {
        // Neither figure is better, and a tie in both is no improvement, so the entry and its
        // replays stay as they are.
        return;
      }
    }
    if (!snap.exists || (f.timeFromNewRun && f.scoreFromNewRun)) {
      // Both figures are the new run's: its replay (or none) stands for both.
      m->SendDatabaseRankingData(f, {{"", replay.empty() ? json() : json{{"time", replay}}}});
      return;
    }
    IJsonDatabase* d = m->Db("SaveRankingData");
    if (!d) return;
    // The stored replays are needed to find out which keys change when one of the two figures
    // stays with its old run.
    d->Get({RANKING_REPLAY_NODE, ch, stage, m->playerID}, [self, f, replay](const DataSnapshot& old) {
      if (DatabaseManager* mm = self.get()) mm->SendDatabaseRankingData(f, KeptFigureReplayWrites(old.value, f, replay));
    });
  });
}

void DatabaseManager::GetRankingReplay(const std::string& chapter, const std::string& stage, const std::string& player,
                                       bool score, std::function<void(const std::string&)> done) {
  IJsonDatabase* db = Db("GetRankingReplay");
  if (!db || !ValidId(player, "GetRankingReplay")) return;
  db->Get({RANKING_REPLAY_NODE, RankingChapter(chapter), stage, player}, [score, done](const DataSnapshot& snap) {
    const json& v = snap.value;
    // The same rule as in StoredReplay: without a "score" key the time's replay serves both
    // rankings. `done` gets an empty string when no replay is stored.
    const char* key = score && v.is_object() && v.contains("score") ? "score" : "time";
    done(v.is_object() && v.contains(key) && v[key].is_string() ? v[key].get<std::string>() : std::string());
  });
}

// Writes the entry and its replay changes in a single update. Each pair in `replays` is a key
// below the player's replay node and its new value; an empty key means the node itself.
void DatabaseManager::SendDatabaseRankingData(const RankingFiling& f,
                                              const std::vector<std::pair<std::string, nlohmann::json>>& replays) {
  if (!ValidId(playerID, "SendDatabaseRankingData")) return;
  IJsonDatabase* db = Db("SendDatabaseRankingData");
  if (!db) return;
  Log::Warning("SendDatabaseRankingData...");
  // The filing carries the chapter as the caller gave it, so it is mapped again here. The result
  // also picks the entry's form: bonus entries are written without a score.
  const std::string ch = RankingChapter(f.chapter);
  json entry = ch == "Bounus" ? json(BounusRankingData(f.userName, f.time).ToJson())
                              : json(RankingData(f.userName, f.time, f.score).ToJson());
  Log::Warning(entry.dump());
  // The replays lie beside the entry, not in it: a ranking list loads a hundred entries.
  // Both are written together, so an entry never stands with the replay of another run.
  std::vector<std::pair<DbPath, json>> update{{{"Ranking", ch, f.stage, playerID}, std::move(entry)}};
  for (const auto& [key, value] : replays) {
    DbPath path{RANKING_REPLAY_NODE, ch, f.stage, playerID};
    // SaveRankingData passes the empty key when both figures are new, so the value is set on the
    // node as a whole; a named key addresses one replay and leaves the other alone.
    if (!key.empty()) path.push_back(key);
    update.emplace_back(std::move(path), value);
  }
  Ref<DatabaseManager> self(this);
  db->Update(std::move(update), [self](const std::string& error) {
    if (!error.empty()) Log::Error("SendDatabaseRankingData: the entry was not filed: " + error);
    else Log::Warning("SendDatabaseRankingData Finish!");
  });
}

}  // namespace bh
