#pragma once
// A text table as its text asset holds it: {"items": [{"key": K, "value": V}, ...]}.
#include <string>
#include <string_view>
#include <vector>

namespace bh {

struct LocalizationItem {
  std::string key;
  std::string value;  ///< may hold rich-text colour and size tags and line breaks
};

struct LocalizationData {
  std::vector<LocalizationItem> items;

  /// Reads a table; throws ContentError naming `file` and the place when the text is not one.
  [[nodiscard]] static LocalizationData Parse(std::string_view text, const std::string& file);
};

}  // namespace bh
