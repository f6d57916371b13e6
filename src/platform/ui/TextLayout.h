#pragma once
// Lays out a label: rich-text colour and size tags, wrapping, line spacing, alignment and
// pages, measured with the real font (Noto Sans CJK JP through SDL2_ttf; no window needed).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

}  // namespace bh

BH_ENUM_NAMES(bh::TextAnchor, {bh::TextAnchor::UpperLeft, "UpperLeft"}, {bh::TextAnchor::UpperCenter, "UpperCenter"},
              {bh::TextAnchor::UpperRight, "UpperRight"}, {bh::TextAnchor::MiddleLeft, "MiddleLeft"},
              {bh::TextAnchor::MiddleCenter, "MiddleCenter"}, {bh::TextAnchor::MiddleRight, "MiddleRight"},
              {bh::TextAnchor::LowerLeft, "LowerLeft"}, {bh::TextAnchor::LowerCenter, "LowerCenter"},
              {bh::TextAnchor::LowerRight, "LowerRight"});

namespace bh {

struct TextStyle {
  int fontSize = 40;             ///< canvas units (one font pixel per unit)
  bool richText = true;
  float lineSpacing = 0.0f;      ///< extra space between lines, in hundredths of fontSize
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;              ///< wrap at the box width
  Color color = Color::White();  ///< colour of characters outside colour tags
};

/// One shown character (tags removed); positions in canvas units from the box's top-left, y down.
struct LaidChar {
  char32_t code = 0;
  float x = 0, y = 0;  ///< left edge and line top
  float advance = 0;
  int size = 0;
  Color color;
  int line = 0;
};

struct TextLine {
  int firstChar = 0, lastChar = -1;  ///< inclusive; a line ending in a line break includes it
  float width = 0, height = 0;
  float y = 0;                       ///< top, within its page
};

struct TextPage {
  int firstCharacterIndex = 0, lastCharacterIndex = -1;
  int firstLine = 0, lastLine = -1;
};

struct TextLayout {
  std::vector<LaidChar> chars;
  std::vector<TextLine> lines;
  std::vector<TextPage> pages;  ///< at least one
  Vec2 preferredSize{0, 0};     ///< widest line, total height of all lines
  [[nodiscard]] int characterCount() const noexcept { return static_cast<int>(chars.size()); }
};

/// Lays out `text` in a box of `box` canvas units (a width or height of 0 or less: no limit).
[[nodiscard]] TextLayout LayoutText(std::string_view text, const TextStyle& style, Vec2 box);

/// The text without its rich-text tags (what is shown).
[[nodiscard]] std::string StripRichText(std::string_view text);

/// Width of one line of text in canvas units, tags applied and not counted.
[[nodiscard]] float MeasureTextWidth(std::string_view text, int fontSize, bool richText = true);

/// Metrics of the UI font at a pixel size, cached per size.
namespace FontMetrics {
[[nodiscard]] float Advance(char32_t code, int size);
[[nodiscard]] float LineHeight(int size);
/// False when the font could not be opened (measurements then use a logged fallback).
[[nodiscard]] bool Available();
}  // namespace FontMetrics

}  // namespace bh
