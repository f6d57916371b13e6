#pragma once
// The one long-lived door to the player database: the player record, clear stars,
// user-name checks, the record move, deletion requests and the rankings.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "online/PlayerData.h"
#include "online/RankingClientData.h"
#include "online/RankingDataList.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/services/JsonDatabase.h"

namespace bh {

class AccountDeleteWindow;
class MailLoginWindow;

class DatabaseManager : public Component {
 public:
  /// The live manager; nullptr before the first one wakes and after it is gone.
  static DatabaseManager* Instance;

  std::optional<PlayerData> playerData;  ///< empty until a player is created or loaded
  std::string playerID;
  std::optional<RankingDataList> rankingTimeDataList;
  std::optional<RankingDataList> rankingScoreDataList;
  std::optional<RankingClientData> myRankingData;
  /// Given the sign-in service once the services are available (the title's windows).
  Ref<MailLoginWindow> mailLoginWindow;
  /// Its delete button is decided once the services are available.
  Ref<AccountDeleteWindow> accountDeleteWindow;

  void Awake() override;
  void OnDestroy() override;
  void DumpExtra(nlohmann::json& out) const override;
  static void Reflect(TypeBuilder<DatabaseManager>& b);

  /// The availability answer has come and was positive.
  [[nodiscard]] bool isReady() const noexcept { return ready_; }
  /// The availability answer has come (either way).
  [[nodiscard]] bool hasAnswer() const noexcept { return answered_; }

  void CreatePlayerData(const std::string& createPlayerID, bool isLoginMailAddress);
  void CreatePlayerData();
  void SaveDatabasePlayerData(const std::string& savePlayerID, const PlayerData& data);
  void SetupDatabasePlayerData(const std::string& getPlayerID, std::function<void()> getFinishAction);
  /// A direct run's load of the device's stored player: never a new id. A missing record is
  /// made under the stored id; a record with unreadable fields has only those reset (logged).
  void LoadOrRepairPlayerData(const std::string& storedPlayerID);
  /// Takes a read record; false (logged) when it cannot be read.
  bool SaveLocalPlayerData(const DataSnapshot& snapshot, const std::string& savePlayerID);
  void RequestSaveDatabase(const std::string& key, const nlohmann::json& value);
  [[nodiscard]] DbPath GetPlayerDataReference(const std::string& getPlayerID, const std::string& key) const;
  void ChangePlayerID(const std::string& changePlayerID);
  /// Chapter and stage as decimal text.
  void SaveClearStar(const std::string& chapter, const std::string& stage, bool clearStar1, bool clearStar2,
                     bool clearStar3);
  void GetClearStar1(const std::string& chapter, const std::string& stage, std::function<void(bool)> callback);
  void GetClearStar2(const std::string& chapter, const std::string& stage, std::function<void(bool)> callback);
  void GetClearStar3(const std::string& chapter, const std::string& stage, std::function<void(bool)> callback);
  void CheckDuplicationUserName(const std::string& userName, std::function<void(bool taken)> completeCallback);
  /// The request id, empty when nothing could be filed.
  std::string SendDeleteAccountData();
  void SendCancelDeleteAccountData(const std::string& requestID);
  /// Fills a record's language from the stored "LANGUAGE" when it has none.
  void CheckLanguage(PlayerData& data);

  void SetupRankingData(const std::string& chapter, const std::string& stage, RankingData::RankingDataType dataType,
                        std::function<void()> completeCallback);
  /// Files the clear when it betters the player's entry; `replay` is the run's packed replay
  /// (empty when the run kept none).
  void SaveRankingData(const std::string& chapter, const std::string& stage, const std::string& userName,
                       int newRankingTime, int newRankingScore, const std::string& replay = {});
  /// What an entry is filed with, and which of its figures the new run gave.
  struct RankingFiling {
    std::string chapter, stage, userName;
    int time = 0, score = 0;
    bool timeFromNewRun = true, scoreFromNewRun = true;
  };
  /// The packed replay of a ranking row's figure (the score's run for a score row, else the
  /// time's); "" when the entry has none.
  void GetRankingReplay(const std::string& chapter, const std::string& stage, const std::string& player, bool score,
                        std::function<void(const std::string& packed)> done);
  /// Writes the entry and, beside it in the same update, its replays: each pair is a key of
  /// the {"time", "score"} node and its value, or "" and the whole node (null: none).
  void SendDatabaseRankingData(const RankingFiling& filing,
                               const std::vector<std::pair<std::string, nlohmann::json>>& replays);

 private:
  IJsonDatabase* Db(std::string_view operation) const;
  void GetClearStar(const std::string& chapter, const std::string& stage, const char* star,
                    std::function<void(bool)> callback);
  void TakeMovedRecord(const DataSnapshot& snap, const std::string& origin, const std::string& changePlayerID);
  void AddStageGem(int gems);
  void HookCrashReports();

  bool ready_ = false;
  bool answered_ = false;
  LogSubscription crashHook_;
};

}  // namespace bh
