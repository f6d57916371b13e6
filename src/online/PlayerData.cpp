/*
 * Converts the player record to and from JSON and saves single fields through the database
 * manager. Reading starts from a record with default values and overwrites what the JSON holds in
 * the right type; the tolerant reader lists the bad keys, and the strict one is built on it and
 * rejects the record if there are any. The same key strings are used for writing, reading and the
 * field savers, so they must change together.
 */
#include "online/PlayerData.h"

#include <charconv>
#include <climits>
#include <cstdint>

#include "online/DatabaseManager.h"
#include "online/DateTimeText.h"
#include "platform/core/Log.h"

namespace bh {

using nlohmann::json;

namespace {
// False when the field is there but not of its type (an integer must also fit an int).
template <class T>
bool Field(const json& j, const char* key, T& out) {
  auto it = j.find(key);
  // A missing key is no error: the field keeps the value it had.
  if (it == j.end()) return true;
  if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) return false;
  } else if constexpr (std::is_same_v<T, int>) {
    // The JSON library counts a number written as 10.0 as a float, so it is refused here.
    if (!it->is_number_integer()) return false;
    // Unsigned values are compared as unsigned, because 18446744073709551615 read as a signed
    // 64-bit number would become -1 and pass. A value of 3000000000 is above INT_MAX, 2147483647,
    // and is refused.
    if (it->is_number_unsigned() ? it->template get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)
                                 : it->template get<std::int64_t>() < INT_MIN || it->template get<std::int64_t>() > INT_MAX)
      return false;
  } else {
    if (!it->is_string()) return false;
  }
  // Written only after the checks, so a refused value leaves the field untouched.
  out = it->template get<T>();
  return true;
}

// The whole text must be a number. For "3a" the parse stops after the 3, short of the end, and the
// result is 0 with a warning.
int ProgressNumber(std::string_view text) {
  int v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) {
    Log::Warning("stageProgress part \"" + std::string(text) + "\" is not a number");
    return 0;
  }
  return v;
}

// Without a manager the value stays in memory only, and the warning names the key.
template <class T>
void Save(const char* key, const T& value) {
  if (DatabaseManager::Instance) DatabaseManager::Instance->RequestSaveDatabase(key, value);
  else Log::Warning(std::string("no DatabaseManager to save ") + key);
}
}  // namespace

PlayerData PlayerData::New() {
  PlayerData d;
  // One time text goes to both fields, so they are equal in a new record.
  d.createdAt = d.updatedAt = LocalDateTimeText();
  return d;
}

// A field added here must be added to Readable too, or it would be written but come back as its
// default.
nlohmann::ordered_json PlayerData::ToJson() const {
  return {{"life", life},
          {"gem", gem},
          {"recoveryLifeItemNum", recoveryLifeItemNum},
          {"fullHealthItemNum", fullHealthItemNum},
          {"starItemNum", starItemNum},
          {"stageProgress", stageProgress},
          {"useFullHealthItem", useFullHealthItem},
          {"useStarItem", useStarItem},
          {"language", language},
          {"isEasyMode", isEasyMode},
          {"storeReview", storeReview},
          {"userName", userName},
          {"loginMailAddress", loginMailAddress},
          {"admin", admin},
          {"createdAt", createdAt},
          {"updatedAt", updatedAt}};
}

PlayerData PlayerData::Readable(const json& j, std::vector<std::string>& unreadable) {
  PlayerData d;
  unreadable.clear();
  // A value that is not an object gives the defaults with an empty list, which looks like success.
  // A caller that must tell the difference has to test for it, as FromJson does.
  if (!j.is_object()) return d;
  // Takes the expected type from the field itself and carries on after a bad one, so the list
  // names every unreadable key.
  auto take = [&](const char* key, auto& field) {
    if (!Field(j, key, field)) unreadable.emplace_back(key);
  };
  take("life", d.life);
  take("gem", d.gem);
  take("recoveryLifeItemNum", d.recoveryLifeItemNum);
  take("fullHealthItemNum", d.fullHealthItemNum);
  take("starItemNum", d.starItemNum);
  take("stageProgress", d.stageProgress);
  take("useFullHealthItem", d.useFullHealthItem);
  take("useStarItem", d.useStarItem);
  take("language", d.language);
  take("isEasyMode", d.isEasyMode);
  take("storeReview", d.storeReview);
  take("userName", d.userName);
  take("loginMailAddress", d.loginMailAddress);
  take("admin", d.admin);
  take("createdAt", d.createdAt);
  take("updatedAt", d.updatedAt);
  return d;
}

std::optional<PlayerData> PlayerData::FromJson(const json& j) {
  if (!j.is_object()) {
    Log::Error("player record is not a JSON object");
    return std::nullopt;
  }
  std::vector<std::string> unreadable;
  PlayerData d = Readable(j, unreadable);
  if (!unreadable.empty()) {
    std::string names;
    for (const auto& n : unreadable) names += (names.empty() ? "" : ", ") + n;
    Log::Error("player record has a field of the wrong type or out of range: " + names);
    return std::nullopt;
  }
  return d;
}

// For "3-5" this gives 3. Without a dash, find returns npos and the whole text is parsed.
int PlayerData::GetChapterProgress() const {
  if (stageProgress.empty()) return 0;
  return ProgressNumber(std::string_view(stageProgress).substr(0, stageProgress.find('-')));
}
int PlayerData::GetStageProgress() const {
  // No progress yet is a normal state, so it returns before ProgressNumber would log a warning.
  if (stageProgress.empty()) return 0;
  // Searches from the end, so "1-2-3" gives 3 here and 1 as the chapter.
  auto dash = stageProgress.rfind('-');
  return ProgressNumber(dash == std::string::npos ? std::string_view(stageProgress)
                                                  : std::string_view(stageProgress).substr(dash + 1));
}

// Every saver sends the field's current value, so the field must be changed before the call.
void PlayerData::SaveLife() const { Save("life", life); }
void PlayerData::SaveGem() const { Save("gem", gem); }
void PlayerData::SaveRecoveryLifeItemNum() const { Save("recoveryLifeItemNum", recoveryLifeItemNum); }
void PlayerData::SaveFullHealthItemNum() const { Save("fullHealthItemNum", fullHealthItemNum); }
void PlayerData::SaveStarItemNum() const { Save("starItemNum", starItemNum); }
void PlayerData::SaveStageProgress() const { Save("stageProgress", stageProgress); }
void PlayerData::SaveUseFullHealthItem() const { Save("useFullHealthItem", useFullHealthItem); }
void PlayerData::SaveUseStarItem() const { Save("useStarItem", useStarItem); }
void PlayerData::SaveLanguage() const { Save("language", language); }
void PlayerData::SaveIsEasyMode() const { Save("isEasyMode", isEasyMode); }
void PlayerData::SaveStoreReview() const { Save("storeReview", storeReview); }
void PlayerData::SaveUserName() const { Save("userName", userName); }
void PlayerData::SaveLoginMailAddress() const { Save("loginMailAddress", loginMailAddress); }

}  // namespace bh
