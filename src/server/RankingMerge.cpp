#include "server/RankingMerge.h"

namespace bh::server {

using nlohmann::json;

namespace {
/// The packed replay that stands for a figure: "score" falls back on "time" (one run gave
/// both); "" and a missing key both mean none.
json StandingReplay(const json& replays, const char* figure) {
  if (!replays.is_object()) return nullptr;
  const char* key = std::string(figure) == "score" && !replays.contains("score") ? "time" : figure;
  if (!replays.contains(key) || !replays[key].is_string() || replays[key].get<std::string>().empty()) return nullptr;
  return replays[key];
}
json Field(const json& entry, const char* name) {
  return entry.is_object() && entry.contains(name) ? entry[name] : json();
}
}  // namespace

RankingMerge MergeRankingWrite(const json& storedEntry, const json& storedReplays, const json& entry,
                               const json* wholeReplays, const std::vector<std::pair<std::string, json>>& figureReplays) {
  RankingMerge m;
  if (wholeReplays) {
    m.replays = *wholeReplays;
  } else {
    m.replays = storedReplays.is_object() ? storedReplays : json::object();
    for (const auto& [key, value] : figureReplays) {
      if (value.is_null()) m.replays.erase(key);
      else m.replays[key] = value;
    }
    if (m.replays.empty()) m.replays = nullptr;
  }
  if (!storedEntry.is_object()) return m;  // a new entry: both figures are the new run's
  m.timeChanged = Field(entry, "clearTime") != Field(storedEntry, "clearTime") ||
                  StandingReplay(m.replays, "time") != StandingReplay(storedReplays, "time");
  m.scoreChanged = Field(entry, "score") != Field(storedEntry, "score") ||
                   StandingReplay(m.replays, "score") != StandingReplay(storedReplays, "score");
  return m;
}

}  // namespace bh::server
