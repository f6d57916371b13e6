#pragma once
// A story as its package holds it: the text asset of one story ({"items": [{"storyText",
// "spriteIndex"}]}) and the names of the assets and packages a story is read from.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bh {

/// One message and its picture number.
struct StoryText {
  std::string storyText;
  int spriteIndex = 0;
};

struct StoryFile {
  /// Which story of a chapter: before stage 1, before stage 10, after the boss.
  static constexpr int BEFORE_FIRST = 1;
  static constexpr int BEFORE_BOSS = 10;
  static constexpr int AFTER_BOSS = 11;
  static constexpr int MIN_MESSAGES = 2;

  std::vector<StoryText> items;

  /// Pictures the story loads: the last item's picture number.
  [[nodiscard]] int pictureCount() const noexcept { return items.empty() ? 0 : items.back().spriteIndex; }

  /// Reads a story's text; nullopt (with the reason in *error) when it is not JSON of that
  /// form, holds fewer than two messages, or numbers fewer pictures than messages.
  [[nodiscard]] static std::optional<StoryFile> Parse(std::string_view text, std::string* error = nullptr);

  /// "storysprite/chapter" + chapter, or "storysprite/tutorial".
  [[nodiscard]] static std::string PackageName(int chapter, bool tutorial);
  /// The text asset: lang + "-" + chapter + "-" + story (1, 10 or 11), e.g. "ja-3-10".
  [[nodiscard]] static std::string TextAssetName(const std::string& lang, int chapter, int story);
  /// Picture n (1-based) of a story: the chapter in two digits, "-01-", "-10-" or "-11-",
  /// "0" and n, e.g. "03-10-02".
  [[nodiscard]] static std::string PictureName(int chapter, int story, int n);
};

}  // namespace bh
