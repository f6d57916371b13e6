/*
 * Converts a replay between its struct and its JSON form. Reading goes field by field through one
 * checking helper, so that the first problem ends it with a ContentError naming the field, and
 * closes with a full parse of the input list. The input itself is kept as JSON.
 */
#include "app/ReplayFile.h"

#include <limits>

#include "app/InputScript.h"
#include "platform/core/ContentError.h"

namespace bh {

// What this returns should go through text before FromJson reads it: the frame count and screen
// sides are stored here as signed numbers, and FromJson wants the unsigned type that the parser
// gives to whole numbers from 0 up.
nlohmann::json ReplayFile::ToJson() const {
  nlohmann::json j = {{"format", "brindlehop-replay"}, {"version", 1},
                      {"contentVersion", contentVersion}, {"programVersion", programVersion},
                      {"scene", scene}, {"seed", seed}, {"dt", dt}, {"frames", frames},
                      {"screen", {screenWidth, screenHeight}}, {"input", input}};
  if (start) j["start"] = start->ToJson();
  return j;
}

ReplayFile ReplayFile::FromJson(const nlohmann::json& j, const std::string& file) {
  if (!j.is_object() || !j.contains("format") || j["format"] != "brindlehop-replay")
    throw ContentError(file, "/format", "not a replay file");
  ReplayFile r;
  // Returns a reference into `j`, so nothing is copied until the caller converts it. The check
  // runs before any conversion, which keeps the JSON library's own type errors from getting out.
  auto need = [&](const char* key, auto check, const char* what) -> const nlohmann::json& {
    if (!j.contains(key) || !check(j[key])) throw ContentError(file, std::string("/") + key, std::string("expected ") + what);
    return j[key];
  };
  auto text = [](const nlohmann::json& v) { return v.is_string(); };
  // A file without a version is read as version 1; any other value is refused.
  if (j.contains("version")) need("version", [](auto& v) { return v == 1; }, "version 1");
  r.contentVersion = need("contentVersion", text, "a text").get<std::string>();
  r.programVersion = need("programVersion", text, "a text").get<std::string>();
  r.scene = need("scene", text, "a scene name").get<std::string>();
  r.seed = need("seed", [](auto& v) { return v.is_number_unsigned(); }, "a seed").template get<std::uint64_t>();
  // Compared as a double first: a float conversion of 1e300 is undefined.
  r.dt = static_cast<float>(need("dt", [](auto& v) {
                              if (!v.is_number()) return false;
                              const double d = v.template get<double>();
                              // The last test refuses values too small for a float: 1e-50 is above
                              // 0 as a double but becomes 0.0f.
                              return d > 0 && d <= std::numeric_limits<float>::max() && static_cast<float>(d) > 0.0f;
                            }, "a finite number of seconds > 0").template get<double>());
  // Compared as unsigned, since a count above the largest long long would turn negative when
  // converted. Zero frames are accepted.
  r.frames = need("frames", [](auto& v) { return v.is_number_unsigned() && v.template get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max()); },
                  "a frame count").template get<long long>();
  const auto& screen = need("screen", [](auto& v) {
    auto side = [](const nlohmann::json& n) { return n.is_number_unsigned() && n.get<std::uint64_t>() >= 1 && n.get<std::uint64_t>() <= 16384; };
    return v.is_array() && v.size() == 2 && side(v[0]) && side(v[1]);
  }, "[width, height] in pixels (1..16384)");
  r.screenWidth = screen[0].get<int>();
  r.screenHeight = screen[1].get<int>();
  r.input = need("input", [](auto& v) { return v.is_array(); }, "an input list");
  if (j.contains("start")) r.start = StageStartState::FromJson(j["start"], file);
  (void)InputScript::Parse(j, file);  // every problem in the input named as /input/N/... of this file
  return r;
}

}  // namespace bh
