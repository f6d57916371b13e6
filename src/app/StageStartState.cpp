/*
 * Turns a stage run's start state into JSON and back. FromJson checks each object for unknown keys
 * first, then reads its fields through small helpers that refuse a missing key, a wrong type or a
 * value out of range. The first problem throws a ContentError with the file and the place, so a
 * caller gets a fully checked state or none.
 */
#include "app/StageStartState.h"

#include <cmath>
#include <set>

#include "platform/core/ContentError.h"
#include "platform/core/Time.h"

namespace bh {

namespace {
// Upper bound for the clock's frame count. Even MAX_TIME at 60 frames a second comes to only 600
// million, far below it.
constexpr long long MAX_FRAME = 1'000'000'000'000LL;

/// A JSON object whose keys are all among `keys`, or the place and reason it is not.
void RequireObject(const nlohmann::json& j, const std::string& file, const std::string& at,
                   const std::set<std::string>& keys) {
  // Looks only for keys that do not belong. A key that is absent passes here and is caught later,
  // when `need` asks for it.
  if (!j.is_object()) throw ContentError(file, at, "expected an object");
  for (const auto& [key, value] : j.items())
    if (!keys.contains(key)) throw ContentError(file, at + "/" + key, "unknown key");
}
}  // namespace

// The key names and nesting must match the sets and lookups in FromJson: a field added here alone
// makes FromJson refuse the output as having an unknown key.
nlohmann::json StageStartState::ToJson() const {
  return {{"chapter", chapter},
          {"stage", stage},
          {"easyMode", easyMode},
          {"debugStage", debugStage},
          {"items", {{"fullHealth", fullHealthItem}, {"star", starItem}}},
          {"clock", {{"time", time}, {"fixedTime", fixedTime}, {"frame", frame}}},
          {"random", {{"draws", draws}}}};
}

StageStartState StageStartState::FromJson(const nlohmann::json& j, const std::string& file) {
  RequireObject(j, file, "/start", {"chapter", "stage", "easyMode", "debugStage", "items", "clock", "random"});
  StageStartState s;
  // Returns a reference into `in`, so nothing is copied and the result is valid only as long as
  // the document is.
  auto need = [&](const nlohmann::json& in, const std::string& at, const char* key) -> const nlohmann::json& {
    if (!in.contains(key)) throw ContentError(file, at + "/" + key, "missing");
    return in[key];
  };
  auto whole = [&](const nlohmann::json& in, const std::string& at, const char* key, long long lo, long long hi) {
    const nlohmann::json& v = need(in, at, key);
    // The type is tested before the value is read, so 3.0 or "3" is refused and not converted.
    if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi)
      throw ContentError(file, at + "/" + key, "expected a whole number in " + std::to_string(lo) + ".." + std::to_string(hi));
    return v.get<long long>();
  };
  auto flag = [&](const nlohmann::json& in, const std::string& at, const char* key) {
    const nlohmann::json& v = need(in, at, key);
    if (!v.is_boolean()) throw ContentError(file, at + "/" + key, "expected true or false");
    return v.get<bool>();
  };
  s.chapter = static_cast<int>(whole(j, "/start", "chapter", 1, MAX_CHAPTER));
  s.stage = static_cast<int>(whole(j, "/start", "stage", 1, MAX_STAGE));
  s.easyMode = flag(j, "/start", "easyMode");
  s.debugStage = flag(j, "/start", "debugStage");

  const nlohmann::json& items = need(j, "/start", "items");
  RequireObject(items, file, "/start/items", {"fullHealth", "star"});
  s.fullHealthItem = flag(items, "/start/items", "fullHealth");
  s.starItem = flag(items, "/start/items", "star");

  const nlohmann::json& clock = need(j, "/start", "clock");
  RequireObject(clock, file, "/start/clock", {"time", "fixedTime", "frame"});
  auto seconds = [&](const char* key) {
    const nlohmann::json& v = need(clock, "/start/clock", key);
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > MAX_TIME)
      throw ContentError(file, std::string("/start/clock/") + key, "expected seconds in 0.." + std::to_string(MAX_TIME));
    return v.get<double>();
  };
  s.time = seconds("time");
  s.fixedTime = seconds("fixedTime");
  // The physics clock trails the game clock by less than one of its steps.
  if (s.fixedTime > s.time + 1e-6 || s.fixedTime < s.time - 2.0 * TimeState::FIXED_DELTA)
    throw ContentError(file, "/start/clock/fixedTime", "expected within one physics step below the time");
  s.frame = whole(clock, "/start/clock", "frame", 0, MAX_FRAME);

  const nlohmann::json& random = need(j, "/start", "random");
  RequireObject(random, file, "/start/random", {"draws"});
  const nlohmann::json& draws = need(random, "/start/random", "draws");
  // Counts can exceed what `whole` handles by type, so this asks for an unsigned number, which
  // also refuses negatives. The bound matters because RestoreStageStart loops once per draw.
  if (!draws.is_number_unsigned() || draws.get<std::uint64_t>() > MAX_DRAWS)
    throw ContentError(file, "/start/random/draws", "expected a count in 0.." + std::to_string(MAX_DRAWS));
  s.draws = draws.get<std::uint64_t>();
  return s;
}

}  // namespace bh
