// Text layout. The text is first parsed into shown characters, each with the size and
// colour of the tags around it; a malformed or unknown tag stays as literal text. Lines
// break at a line break, or when the box width is exceeded: after the last space, around
// a CJK character, or (a single over-long word) before the character that overflows.
// Japanese line rules hold at every break: a line never starts with closing punctuation,
// a small kana or a prolonged-sound mark, and never ends with an opening bracket; such a
// character takes its neighbour with it onto the next line.
// Lines then fill pages of the box height; a page always holds at least one line.
#include "platform/ui/TextLayout.h"

#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include "platform/core/Log.h"

namespace bh {

namespace {

constexpr const char* FONT_PATH = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr int MIN_FONT_SIZE = 1;
constexpr int MAX_FONT_SIZE = 1000;

class FontCache {
 public:
  static FontCache& Get() {
    static FontCache c;
    return c;
  }
  TTF_Font* Font(int size) {
    if (failed_) return nullptr;
    size = Mathf::Clamp(size, MIN_FONT_SIZE, MAX_FONT_SIZE);
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second.get();
    if (!TTF_WasInit() && TTF_Init() != 0) {
      Fail(std::string("TTF_Init failed: ") + TTF_GetError());
      return nullptr;
    }
    TTF_Font* f = TTF_OpenFontIndex(FONT_PATH, size, 0);
    if (!f) {
      Fail(std::string("cannot open UI font ") + FONT_PATH + ": " + TTF_GetError());
      return nullptr;
    }
    fonts_.emplace(size, std::unique_ptr<TTF_Font, void (*)(TTF_Font*)>(f, TTF_CloseFont));
    return f;
  }
  bool failed() const { return failed_; }

 private:
  void Fail(const std::string& msg) {
    failed_ = true;
    Log::Error(msg + " (text is measured with estimated metrics)");
  }
  // Fonts stay open for the process: TTF_Quit at exit would race static destruction.
  std::map<int, std::unique_ptr<TTF_Font, void (*)(TTF_Font*)>> fonts_;
  bool failed_ = false;
};

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool InList(char32_t c, std::u32string_view list) { return list.find(c) != std::u32string_view::npos; }

// Closing brackets and quotes, punctuation, iteration marks, small kana, prolonged-sound marks.
bool NoLineStart(char32_t c) {
  return InList(c, U"）〕］｝〉》」』】〙〗〟’”｠»)]},.!?:;、。，．・：；？！‼⁇⁈⁉ヽヾゝゞ々〻ー゛゜"
                   U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ｡､･ｧｨｩｪｫｬｭｮｯｰ｣");
}

bool NoLineEnd(char32_t c) { return InList(c, U"（〔［｛〈《「『【〘〖〝‘“｟«([{｢"); }

// Decodes UTF-8; a broken sequence becomes U+FFFD and decoding goes on.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cb >> 6) != 0x2) {
        ok = false;
        break;
      }
      c = (c << 6) | (cb & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool ParseColorValue(std::string v, Color& out) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    std::size_t n = v.size() - 1;
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    for (std::size_t i = 1; i < v.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
    auto chan = [&](std::size_t k) {
      if (n <= 4) return static_cast<float>(std::strtol(std::string(2, v[1 + k]).c_str(), nullptr, 16)) / 255.0f;
      return static_cast<float>(std::strtol(v.substr(1 + 2 * k, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    bool hasAlpha = n == 4 || n == 8;
    out = {chan(0), chan(1), chan(2), hasAlpha ? chan(3) : 1.0f};
    return true;
  }
  static const std::map<std::string, Color> named{
      {"aqua", {0, 1, 1}},          {"black", {0, 0, 0}},         {"blue", {0, 0, 1}},
      {"brown", {0.647f, 0.165f, 0.165f}}, {"cyan", {0, 1, 1}}, {"darkblue", {0, 0, 0.627f}},
      {"fuchsia", {1, 0, 1}},       {"green", {0, 0.502f, 0}},    {"grey", {0.502f, 0.502f, 0.502f}},
      {"lightblue", {0.678f, 0.847f, 0.902f}}, {"lime", {0, 1, 0}}, {"magenta", {1, 0, 1}},
      {"maroon", {0.502f, 0, 0}},   {"navy", {0, 0, 0.502f}},     {"olive", {0.502f, 0.502f, 0}},
      {"orange", {1, 0.647f, 0}},   {"purple", {0.502f, 0, 0.502f}}, {"red", {1, 0, 0}},
      {"silver", {0.753f, 0.753f, 0.753f}}, {"teal", {0, 0.502f, 0.502f}}, {"white", {1, 1, 1}},
      {"yellow", {1, 1, 0}}};
  auto it = named.find(v);
  if (it == named.end()) return false;
  out = it->second;
  return true;
}

bool ParseSizeValue(const std::string& v, int base, int& out) {
  if (v.empty()) return false;
  char* end = nullptr;
  double d = std::strtod(v.c_str(), &end);
  if (end == v.c_str()) return false;
  std::string rest(end);
  if (rest == "%") d = base * d / 100.0;
  else if (!rest.empty()) return false;
  if (!(d >= MIN_FONT_SIZE) || d > MAX_FONT_SIZE) return false;
  out = static_cast<int>(std::lround(d));
  return true;
}

struct ParsedChar {
  char32_t code;
  int size;
  Color color;
};

// Applies the tag starting at cps[i] ('<'); returns the index after '>' or i when it is no tag.
std::size_t ApplyTag(const std::vector<char32_t>& cps, std::size_t i, std::vector<int>& sizes, std::vector<Color>& colors,
                     std::vector<int>& styles) {
  std::size_t close = i + 1;
  while (close < cps.size() && cps[close] != U'>' && cps[close] != U'<' && close - i < 64) ++close;
  if (close >= cps.size() || cps[close] != U'>') return i;
  std::string body;
  for (std::size_t k = i + 1; k < close; ++k) {
    if (cps[k] >= 0x80) return i;
    body += static_cast<char>(cps[k]);
  }
  auto eq = body.find('=');
  std::string name = body.substr(0, eq), value = eq == std::string::npos ? "" : body.substr(eq + 1);
  if (name == "color" && eq != std::string::npos) {
    Color c;
    if (!ParseColorValue(value, c)) return i;
    colors.push_back(c);
  } else if (name == "/color" && colors.size() > 1) {
    colors.pop_back();
  } else if (name == "size" && eq != std::string::npos) {
    int s = 0;
    if (!ParseSizeValue(value, sizes.back(), s)) return i;
    sizes.push_back(s);
  } else if (name == "/size" && sizes.size() > 1) {
    sizes.pop_back();
  } else if ((name == "b" || name == "i") && eq == std::string::npos) {
    // Shown in the regular face; the tag is only removed.
    styles.push_back(name == "b" ? 1 : 2);
  } else if ((name == "/b" || name == "/i") && !styles.empty()) {
    styles.pop_back();
  } else {
    return i;
  }
  return close + 1;
}

std::vector<ParsedChar> Parse(std::string_view text, const TextStyle& style) {
  std::vector<char32_t> cps = DecodeUtf8(text);
  std::vector<ParsedChar> out;
  out.reserve(cps.size());
  std::vector<int> sizes{Mathf::Clamp(style.fontSize, MIN_FONT_SIZE, MAX_FONT_SIZE)};
  std::vector<Color> colors{style.color};
  std::vector<int> styles;
  for (std::size_t i = 0; i < cps.size();) {
    if (style.richText && cps[i] == U'<') {
      std::size_t next = ApplyTag(cps, i, sizes, colors, styles);
      if (next != i) {
        i = next;
        continue;
      }
    }
    if (cps[i] != U'\r') out.push_back({cps[i], sizes.back(), colors.back()});
    ++i;
  }
  return out;
}


// A wrapped paragraph's last line keeps company: one that would hold a single character
// (with the punctuation that must stay with it) takes the last characters of the line
// before, when a break is allowed there and the last line still fits: "…なりま" / "す。"
// becomes "…なり" / "ます。". Under a long Japanese line (MIN_LONG_LINE characters or more)
// fewer than three characters read as a stray fragment, so such a last line takes enough to
// show three: "…くけこ" / "さ" becomes "…く" / "けこさ". Short lines (titles, button labels)
// keep their break, which is often the one between two words ("アカウント" / "削除").
void KeepLastLinesCompany(const std::vector<LaidChar>& chars, std::vector<std::pair<int, int>>& spans, float boxWidth) {
  constexpr int MIN_CJK_LAST_LINE = 3;
  constexpr int MIN_LONG_LINE = 8;
  auto code = [&](int k) { return chars[static_cast<std::size_t>(k)].code; };
  auto mayBreakAfter = [&](int k) {
    const char32_t a = code(k), b = code(k + 1);
    if (IsSpace(a)) return true;
    return (IsCjk(a) || IsCjk(b)) && !IsSpace(b) && !NoLineEnd(a) && !NoLineStart(b);
  };
  auto shownEnd = [&](int first, int last) {
    while (last >= first && (code(last) == U'\n' || IsSpace(code(last)))) --last;
    return last;
  };
  for (std::size_t li = 1; li < spans.size(); ++li) {
    const int prevFirst = spans[li - 1].first, first = spans[li].first, last = spans[li].second;
    int& prevLast = spans[li - 1].second;
    if (code(prevLast) == U'\n') continue;  // a paragraph's first line
    const bool paragraphEnd = li + 1 == spans.size() || code(last) == U'\n';
    const int end = shownEnd(first, last);
    if (!paragraphEnd || end < first || IsSpace(code(first))) continue;
    int lone = 0;
    for (int k = first; k <= end; ++k) lone += NoLineStart(code(k)) ? 0 : 1;
    // Moves the line break back until the last line shows `shown` characters and the line
    // before keeps `keep`; false when the break rules or the width allow no such place.
    auto pull = [&](int shown, int keep) {
      for (int k = prevLast - 1; k > prevFirst && k - prevFirst + 1 >= keep; --k) {
        if (!mayBreakAfter(k) || end - k < shown) continue;
        float width = 0.0f;
        for (int j = k + 1; j <= end; ++j) width += chars[static_cast<std::size_t>(j)].advance;
        if (width > boxWidth) return false;
        prevLast = k;
        spans[li].first = k + 1;
        return true;
      }
      return false;
    };
    const bool shortCjk = lone > 0 && IsCjk(code(first)) && end - first + 1 < MIN_CJK_LAST_LINE &&
                          prevLast - prevFirst + 1 >= MIN_LONG_LINE;
    if (shortCjk && pull(MIN_CJK_LAST_LINE, MIN_CJK_LAST_LINE)) continue;
    if (lone == 1) pull(0, 0);
  }
}
}  // namespace

namespace FontMetrics {

float Advance(char32_t code, int size) {
  if (code == U'\n') return 0.0f;
  TTF_Font* f = FontCache::Get().Font(size);
  if (f) {
    int minx, maxx, miny, maxy, adv;
    if (TTF_GlyphMetrics32(f, static_cast<Uint32>(code), &minx, &maxx, &miny, &maxy, &adv) == 0) return static_cast<float>(adv);
  }
  return static_cast<float>(size) * (code < 0x80 ? 0.5f : 1.0f);
}

float LineHeight(int size) {
  TTF_Font* f = FontCache::Get().Font(size);
  return f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(size) * 1.45f;
}

bool Available() { return FontCache::Get().Font(40) != nullptr; }

}  // namespace FontMetrics

std::string StripRichText(std::string_view text) {
  TextStyle s;
  std::string out;
  for (const auto& c : Parse(text, s)) AppendUtf8(out, c.code);
  return out;
}

float MeasureTextWidth(std::string_view text, int fontSize, bool richText) {
  TextStyle s;
  s.fontSize = fontSize;
  s.richText = richText;
  s.wrap = false;
  return LayoutText(text, s, {0, 0}).preferredSize.x;
}

TextLayout LayoutText(std::string_view text, const TextStyle& style, Vec2 box) {
  TextLayout out;
  std::vector<ParsedChar> parsed = Parse(text, style);
  out.chars.reserve(parsed.size());
  for (const auto& p : parsed) {
    LaidChar c;
    c.code = p.code;
    c.size = p.size;
    c.color = p.color;
    c.advance = FontMetrics::Advance(p.code, p.size);
    out.chars.push_back(c);
  }
  const int n = out.characterCount();
  const bool wrap = style.wrap && box.x > 0;

  // Break into lines.
  auto finishLine = [&](int first, int last) {
    TextLine l;
    l.firstChar = first;
    l.lastChar = last;
    int end = last;
    while (end >= first && (out.chars[end].code == U'\n' || IsSpace(out.chars[end].code))) --end;
    float h = 0.0f;
    for (int k = first; k <= last; ++k) h = std::max(h, FontMetrics::LineHeight(out.chars[k].size));
    for (int k = first; k <= end; ++k) l.width += out.chars[k].advance;
    if (h == 0.0f) h = FontMetrics::LineHeight(first < n ? out.chars[first].size : style.fontSize);
    l.height = h;
    out.lines.push_back(l);
  };
  std::vector<std::pair<int, int>> spans;  // first and last character of each line
  int start = 0, breakAfter = -1;
  float width = 0.0f;
  for (int i = 0; i < n; ++i) {
    const LaidChar& c = out.chars[i];
    if (c.code == U'\n') {
      spans.push_back({start, i});
      start = i + 1;
      breakAfter = -1;
      width = 0.0f;
      continue;
    }
    if (wrap && i > start && !IsSpace(c.code) && width + c.advance > box.x) {
      int last = (breakAfter >= start) ? breakAfter : i - 1;
      if (breakAfter < start) {
        // A run without a break opportunity: part it before the overflow, or earlier where the
        // line rules forbid that, unless they forbid every place on the line.
        int k = last;
        while (k > start && (NoLineStart(out.chars[k + 1].code) || NoLineEnd(out.chars[k].code))) --k;
        if (!NoLineStart(out.chars[k + 1].code) && !NoLineEnd(out.chars[k].code)) last = k;
      }
      spans.push_back({start, last});
      start = last + 1;
      breakAfter = -1;
      width = 0.0f;
      for (int k = start; k < i; ++k) width += out.chars[k].advance;
    }
    width += c.advance;
    const bool hasNext = i + 1 < n;
    const bool nextCjk = hasNext && IsCjk(out.chars[i + 1].code);
    const bool mayPart = !IsSpace(c.code) ? !NoLineEnd(c.code) && !(hasNext && NoLineStart(out.chars[i + 1].code)) : true;
    if ((IsSpace(c.code) || IsCjk(c.code) || nextCjk) && mayPart) breakAfter = i;
  }
  if (start < n || spans.empty() || out.chars.back().code == U'\n') spans.push_back({start, n - 1});
  if (wrap) KeepLastLinesCompany(out.chars, spans, box.x);
  for (const auto& [first, last] : spans) finishLine(first, last);

  // Fill pages and place the characters.
  const float extra = style.lineSpacing / 100.0f * static_cast<float>(style.fontSize);
  TextPage page;
  float pageHeight = 0.0f;
  auto closePage = [&](int lastLine) {
    page.lastLine = lastLine;
    page.firstCharacterIndex = out.lines[page.firstLine].firstChar;
    page.lastCharacterIndex = out.lines[lastLine].lastChar;
    out.pages.push_back(page);
  };
  for (int li = 0; li < static_cast<int>(out.lines.size()); ++li) {
    TextLine& l = out.lines[li];
    bool firstOfPage = li == page.firstLine;
    float top = firstOfPage ? 0.0f : pageHeight + extra;
    if (!firstOfPage && box.y > 0 && top + l.height > box.y) {
      closePage(li - 1);
      page = TextPage{};
      page.firstLine = li;
      top = 0.0f;
    }
    l.y = top;
    pageHeight = top + l.height;
  }
  closePage(static_cast<int>(out.lines.size()) - 1);

  float totalHeight = 0.0f, widest = 0.0f;
  for (std::size_t li = 0; li < out.lines.size(); ++li) {
    totalHeight += out.lines[li].height + (li ? extra : 0.0f);
    widest = std::max(widest, out.lines[li].width);
  }
  out.preferredSize = {widest, totalHeight};

  const int h = static_cast<int>(style.alignment) % 3, v = static_cast<int>(style.alignment) / 3;
  for (std::size_t pi = 0; pi < out.pages.size(); ++pi) {
    const TextPage& p = out.pages[pi];
    float blockHeight = out.lines[p.lastLine].y + out.lines[p.lastLine].height;
    float yOff = v == 0 ? 0.0f : (box.y - blockHeight) * (v == 1 ? 0.5f : 1.0f);
    if (box.y <= 0) yOff = 0.0f;
    for (int li = p.firstLine; li <= p.lastLine; ++li) {
      const TextLine& l = out.lines[li];
      float lineBox = box.x > 0 ? box.x : widest;
      float x = h == 0 ? 0.0f : (lineBox - l.width) * (h == 1 ? 0.5f : 1.0f);
      for (int k = l.firstChar; k <= l.lastChar; ++k) {
        LaidChar& c = out.chars[k];
        c.x = x;
        c.y = l.y + yOff;
        c.line = li;
        x += c.advance;
      }
    }
  }
  return out;
}

}  // namespace bh
