/*
 * Turns a story's JSON text into checked messages and builds the names its package, text and
 * pictures are stored under. Parse stops at the first problem and returns its reason with the
 * place in the document, so a story that comes back is complete.
 */
#include "menus/StoryFile.h"

#include <nlohmann/json.hpp>

namespace bh {

using nlohmann::json;

std::optional<StoryFile> StoryFile::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<StoryFile> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("not JSON");
  if (!doc.is_object() || !doc.contains("items") || !doc["items"].is_array())
    return fail("/items: expected a list of story texts");
  StoryFile f;
  const json& items = doc["items"];
  for (std::size_t i = 0; i < items.size(); ++i) {
    const json& it = items[i];
    const std::string at = "/items/" + std::to_string(i);
    if (!it.is_object() || !it.contains("storyText") || !it["storyText"].is_string())
      return fail(at + "/storyText: expected a text");
    if (!it.contains("spriteIndex") || !it["spriteIndex"].is_number_integer())
      return fail(at + "/spriteIndex: expected a whole number");
    const auto index = it["spriteIndex"].get<long long>();
    // Tested while still a long long: 4294967297 is refused here, where a cast to int first would
    // turn it into 1.
    if (index < 1 || index > 99) return fail(at + "/spriteIndex: expected 1 to 99");
    f.items.push_back({it["storyText"].get<std::string>(), static_cast<int>(index)});
  }
  // The story player waits until it has two messages, so a shorter story would leave it waiting.
  if (f.items.size() < MIN_MESSAGES) return fail("/items: a story holds at least two messages");
  // Message i is shown with picture i, so each message needs a picture number: three messages
  // ending in spriteIndex 2 are refused, ending in 3 they pass.
  if (f.pictureCount() < static_cast<int>(f.items.size()))
    return fail("/items/" + std::to_string(f.items.size() - 1) + "/spriteIndex: " + std::to_string(f.pictureCount()) +
                " pictures for " + std::to_string(f.items.size()) + " messages");
  return f;
}

std::string StoryFile::PackageName(int chapter, bool tutorial) {
  return tutorial ? "storysprite/tutorial" : "storysprite/chapter" + std::to_string(chapter);
}

std::string StoryFile::TextAssetName(const std::string& lang, int chapter, int story) {
  return lang + "-" + std::to_string(chapter) + "-" + std::to_string(story);
}

std::string StoryFile::PictureName(int chapter, int story, int n) {
  const std::string cc = (chapter < 10 ? "0" : "") + std::to_string(chapter);
  // The part already ends in "0" and n is added as it is: chapter 3, story 10, picture 2 gives
  // "03" + "-10-0" + "2". A story other than 1 or 11 takes the "-10-" part.
  const char* part = story == BEFORE_FIRST ? "-01-0" : story == AFTER_BOSS ? "-11-0" : "-10-0";
  return cc + part + std::to_string(n);
}

}  // namespace bh
