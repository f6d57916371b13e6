#pragma once
// The player record as the database holds it under "Player"/{playerID}.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bh {

class PlayerData {
 public:
  /// The name of a player who has not chosen one (never written as a choice).
  static constexpr std::string_view USER_NAME_EMPTY = "Username is empty.";

  int life = 10;
  int gem = 0;
  int recoveryLifeItemNum = 1;
  int fullHealthItemNum = 1;
  int starItemNum = 1;
  std::string stageProgress;
  bool useFullHealthItem = false;
  bool useStarItem = false;
  int language = -1;  ///< -1 not chosen, 0 Japanese, 1 English
  bool isEasyMode = false;
  bool storeReview = false;
  std::string userName{USER_NAME_EMPTY};
  bool loginMailAddress = false;
  bool admin = false;
  std::string createdAt;
  std::string updatedAt;

  /// A new record: the defaults, created and updated now.
  [[nodiscard]] static PlayerData New();
  /// The record's JSON, keys in field order.
  [[nodiscard]] nlohmann::ordered_json ToJson() const;
  /// Reads a record; keys it lacks keep their new-record values. nullopt (logged) when the
  /// JSON is not an object or a field has the wrong type.
  [[nodiscard]] static std::optional<PlayerData> FromJson(const nlohmann::json& j);
  /// Reads what can be read: each field of the wrong type (or an integer beyond an int) keeps
  /// its new-record value and its key is listed in `unreadable`. Not logged.
  [[nodiscard]] static PlayerData Readable(const nlohmann::json& j, std::vector<std::string>& unreadable);

  /// Chapters fully cleared: the number before the first "-" of `stageProgress`, else 0.
  [[nodiscard]] int GetChapterProgress() const;
  /// Stages cleared in the next chapter: the number after the last "-", else 0.
  [[nodiscard]] int GetStageProgress() const;

  // Field savers: each writes its field and "updatedAt" through DatabaseManager::Instance.
  void SaveLife() const;
  void SaveGem() const;
  void SaveRecoveryLifeItemNum() const;
  void SaveFullHealthItemNum() const;
  void SaveStarItemNum() const;
  void SaveStageProgress() const;
  void SaveUseFullHealthItem() const;
  void SaveUseStarItem() const;
  void SaveLanguage() const;
  void SaveIsEasyMode() const;
  void SaveStoreReview() const;
  void SaveUserName() const;
  void SaveLoginMailAddress() const;
};

}  // namespace bh
