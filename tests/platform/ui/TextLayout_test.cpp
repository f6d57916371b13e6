#include <gtest/gtest.h>

#include "platform/ui/TextLayout.h"
#include "platform/ui/UiTestSupport.h"

namespace bh::test {

TEST(TextLayout, FontIsRealAndHeadless) {
  ASSERT_TRUE(FontMetrics::Available());
  // Proportional Latin, full-width CJK: real metrics, not a fixed estimate.
  EXPECT_LT(FontMetrics::Advance(U'i', 40), FontMetrics::Advance(U'W', 40));
  EXPECT_FLOAT_EQ(FontMetrics::Advance(U'あ', 40), 40.0f);
  EXPECT_GT(FontMetrics::LineHeight(40), 40.0f);
}

TEST(TextLayout, RichTextTagsAreStrippedFromWidthAndText) {
  struct Case {
    const char* rich;
    const char* plain;
  };
  const Case cases[] = {
      {"<color=#ffff00>Score</color> Ranking", "Score Ranking"},
      {"Stage <color=#ffff00>3</color> - <color=yellow>7</color>", "Stage 3 - 7"},
      {"<b>bold</b> and <i>it</i>", "bold and it"},
      // Not tags: kept as written.
      {"a < b <unknown> <color=nope>x", "a < b <unknown> <color=nope>x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rich);
    EXPECT_EQ(StripRichText(c.rich), c.plain);
    EXPECT_FLOAT_EQ(MeasureTextWidth(c.rich, 40), MeasureTextWidth(c.plain, 40, false));
  }
  // A size tag changes the width of what it wraps, and only that.
  float small = MeasureTextWidth("ab<size=20>cd</size>", 40);
  EXPECT_FLOAT_EQ(small, MeasureTextWidth("ab", 40) + MeasureTextWidth("cd", 20));
  EXPECT_FLOAT_EQ(MeasureTextWidth("<size=50%>cd</size>", 40), MeasureTextWidth("cd", 20));
}

TEST(TextLayout, TagColoursApplyToTheirCharacters) {
  TextStyle s;
  s.color = Color::White();
  TextLayout l = LayoutText("a<color=#ff000080>b</color>c", s, {0, 0});
  ASSERT_EQ(l.characterCount(), 3);
  EXPECT_EQ(l.chars[0].color, Color::White());
  EXPECT_FLOAT_EQ(l.chars[1].color.r, 1.0f);
  EXPECT_FLOAT_EQ(l.chars[1].color.g, 0.0f);
  EXPECT_NEAR(l.chars[1].color.a, 0.502f, 0.001f);
  EXPECT_EQ(l.chars[2].color, Color::White());
}

// Checks that pages cover the text without gaps, each fits the box, and none is empty.
void ExpectPagesTile(const TextLayout& l, Vec2 box) {
  ASSERT_FALSE(l.pages.empty());
  EXPECT_EQ(l.pages.front().firstCharacterIndex, 0);
  EXPECT_EQ(l.pages.back().lastCharacterIndex, l.characterCount() - 1);
  for (std::size_t i = 0; i < l.pages.size(); ++i) {
    const TextPage& p = l.pages[i];
    EXPECT_LE(p.firstCharacterIndex, p.lastCharacterIndex);
    if (i) {
      EXPECT_EQ(p.firstCharacterIndex, l.pages[i - 1].lastCharacterIndex + 1);
    }
    const TextLine& last = l.lines[static_cast<std::size_t>(p.lastLine)];
    EXPECT_LE(last.y + last.height, box.y + 0.001f);
    for (int li = p.firstLine; li <= p.lastLine; ++li) EXPECT_LE(l.lines[static_cast<std::size_t>(li)].width, box.x + 0.001f);
  }
}

TEST(TextLayout, LongJapaneseTextPagesByCharacter) {
  std::string jp;
  for (int i = 0; i < 12; ++i) jp += "むかしむかし、あるところに小さな村がありました。";
  TextStyle s;
  s.fontSize = 40;
  Vec2 box{800, 300};
  TextLayout l = LayoutText(jp, s, box);
  ExpectPagesTile(l, box);
  // 20 full-width characters per 800-unit line, and as many lines as fit 300 units.
  EXPECT_EQ(l.lines[0].lastChar - l.lines[0].firstChar + 1, 20);
  int linesPerPage = static_cast<int>(300 / FontMetrics::LineHeight(40));
  EXPECT_EQ(l.pages[0].lastLine + 1, linesPerPage);
  int lines = (l.characterCount() + 19) / 20;
  EXPECT_EQ(static_cast<int>(l.pages.size()), (lines + linesPerPage - 1) / linesPerPage);
}

TEST(TextLayout, LongEnglishTextWrapsAtSpacesAndPages) {
  std::string en;
  for (int i = 0; i < 10; ++i) en += "Once upon a time, a small rabbit climbed the tallest tower in the land. ";
  TextStyle s;
  s.fontSize = 40;
  s.lineSpacing = -20;  // hundredths of the size: 8 units tighter per line
  Vec2 box{700, 400};
  TextLayout l = LayoutText(en, s, box);
  ExpectPagesTile(l, box);
  EXPECT_GT(l.pages.size(), 2u);
  std::u32string text;
  for (auto& c : l.chars) text += c.code;
  for (std::size_t i = 0; i + 1 < l.lines.size(); ++i) {
    // No word is split: every line but the last ends in a space.
    EXPECT_EQ(text[static_cast<std::size_t>(l.lines[i].lastChar)], U' ') << "line " << i;
  }
  EXPECT_FLOAT_EQ(l.lines[1].y - l.lines[0].y, FontMetrics::LineHeight(40) - 8.0f);
}

TEST(TextLayout, AlignmentAndLineBreaks) {
  TextStyle s;
  s.alignment = TextAnchor::LowerRight;
  Vec2 box{500, 400};
  TextLayout l = LayoutText("ab\ncd", s, box);
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_EQ(l.characterCount(), 5);  // the line break counts
  EXPECT_FLOAT_EQ(l.chars[4].x + l.chars[4].advance, 500.0f);
  EXPECT_FLOAT_EQ(l.chars[3].y + l.lines[1].height, 400.0f);
  // A word wider than the box breaks inside it rather than overflowing.
  TextLayout w = LayoutText(std::string(60, 'W'), TextStyle{}, {300, 0});
  for (auto& line : w.lines) EXPECT_LE(line.width, 300.0f);
  EXPECT_GT(w.lines.size(), 1u);
}

// Lines of a box five (or ten) full-width characters wide: closing punctuation, small kana
// and the like never start a line and opening brackets never end one; the character before
// moves down with them.
TEST(TextLayout, JapaneseLinesKeepTheirPunctuation) {
  struct Case {
    const char* text;
    std::vector<std::u32string> lines;
    int ems = 5;
  };
  const Case cases[] = {
      {"あいうえお。かきく", {U"あいうえ", U"お。かきく"}},
      {"あいうえお、かきく", {U"あいうえ", U"お、かきく"}},
      {"あいうえお」。かき", {U"あいうえ", U"お」。かき"}},
      {"あいうえお）かき", {U"あいうえ", U"お）かき"}},
      {"あいうえお！？かき", {U"あいうえ", U"お！？かき"}},
      {"あいうえおっかき", {U"あいうえ", U"おっかき"}},
      {"あいうえおーかき", {U"あいうえ", U"おーかき"}},
      {"あいうえ「おか」きく", {U"あいうえ", U"「おか」", U"きく"}},
      {"あいうえおかきくけこ", {U"あいうえお", U"かきくけこ"}},  // nothing to keep together
      {"。。。。。。。", {U"。。。。。", U"。。"}},              // no break allowed: still inside the box
      // No last line of a lone character (with the punctuation it keeps): the line before
      // gives it company; a line of its own after a line break stays as it is.
      {"あいうえおかきくけこさ", {U"あいうえお", U"かきくけ", U"こさ"}},
      {"あいうえおかきくけこす。", {U"あいうえお", U"かきくけ", U"こす。"}},
      {"あいうえおか\nき", {U"あいうえ", U"おか\n", U"き"}},
      {"アカウント削除", {U"アカウント", U"削除"}},  // a short line keeps the break between words
      // Under a long line the last line shows at least three characters (punctuation counts,
      // but not alone), keeping the line rules.
      {"あいうえおかきくけこさし", {U"あいうえおかきくけ", U"こさし"}, 10},
      {"あいうえおかきくけこさ", {U"あいうえおかきく", U"けこさ"}, 10},
      {"あいうえおかきくけこす。", {U"あいうえおかきくけ", U"こす。"}, 10},
      {"あいうえおかきくけこます。", {U"あいうえおかきくけこ", U"ます。"}, 10},
      {"あいうえおかきくけっこさ", {U"あいうえおかきく", U"けっこさ"}, 10},
  };
  TextStyle style;
  style.fontSize = 40;
  const float em = FontMetrics::Advance(U'あ', 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const float width = static_cast<float>(c.ems) * em;
    const TextLayout l = LayoutText(c.text, style, {width, 0});
    std::vector<std::u32string> lines;
    for (const TextLine& line : l.lines) {
      std::u32string text;
      for (int k = line.firstChar; k <= line.lastChar; ++k) text += l.chars[static_cast<std::size_t>(k)].code;
      lines.push_back(text);
      EXPECT_LE(line.width, width + 0.001f);
    }
    EXPECT_TRUE(lines == c.lines) << "got " << lines.size() << " lines";
  }
}

class TextLabel : public WorldTest {};

TEST_F(TextLabel, FollowsItsRectangle) {
  MakeWorld();
  GameObject& canvas = MakeCanvas(world());
  GameObject& g = MakePanel(world(), canvas, "Msg", {540, 960}, {400, 200});
  Text& t = g.AddComponent<Text>();
  t.SetText("<size=30>short</size>");
  EXPECT_EQ(t.characterCount(), 5);
  EXPECT_EQ(t.pageCount(), 1);
  std::string longText;
  for (int i = 0; i < 30; ++i) longText += "とても長い物語です。";
  t.SetText(longText);
  int pages = t.pageCount();
  EXPECT_GT(pages, 1);
  g.GetComponent<RectTransform>()->sizeDelta = {400, 2000};
  EXPECT_LT(t.pageCount(), pages) << "layout must follow a resized rectangle";
}

}  // namespace bh::test
