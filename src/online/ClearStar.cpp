/*
 * Reads a stage's three stars from JSON, strictly by type but leniently about missing keys.
 */
#include "online/ClearStar.h"

namespace bh {

std::optional<ClearStar> ClearStar::FromJson(const nlohmann::json& j) {
  if (!j.is_object()) return std::nullopt;
  ClearStar c;
  bool* stars[] = {&c.clearStar1, &c.clearStar2, &c.clearStar3};
  const char* keys[] = {"clearStar1", "clearStar2", "clearStar3"};
  for (int i = 0; i < 3; ++i) {
    auto it = j.find(keys[i]);
    if (it == j.end()) continue;
    // One star of a wrong type rejects the whole record, so the caller can tell damage from stars
    // not yet earned.
    if (!it->is_boolean()) return std::nullopt;
    *stars[i] = it->get<bool>();
  }
  return c;
}

}  // namespace bh
