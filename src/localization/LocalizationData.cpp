/*
 * Converts the JSON text of a table into a list of items, all or nothing: the first entry of the
 * wrong shape throws, and no partial table is returned.
 */
#include "localization/LocalizationData.h"

#include <nlohmann/json.hpp>

#include "platform/core/ContentError.h"
#include "platform/core/JsonFile.h"

namespace bh {

LocalizationData LocalizationData::Parse(std::string_view text, const std::string& file) {
  const nlohmann::json doc = ParseJsonText(std::string(text), file);
  if (!doc.is_object() || !doc.contains("items") || !doc["items"].is_array())
    throw ContentError(file, "/items", "expected a list of items");
  LocalizationData out;
  const auto& items = doc["items"];
  out.items.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& it = items[i];
    // Counted from zero, so a bad value in the third item is reported at "/items/2/value".
    const std::string at = "/items/" + std::to_string(i);
    if (!it.is_object()) throw ContentError(file, at, "expected an object with \"key\" and \"value\"");
    if (!it.contains("key") || !it["key"].is_string()) throw ContentError(file, at + "/key", "expected a text");
    if (!it.contains("value") || !it["value"].is_string()) throw ContentError(file, at + "/value", "expected a text");
    // Repeated keys and empty texts pass through in file order; judging them is left to the
    // caller.
    out.items.push_back({it["key"].get<std::string>(), it["value"].get<std::string>()});
  }
  return out;
}

}  // namespace bh
