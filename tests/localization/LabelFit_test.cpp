// Every label that a scene fills from a key, laid out with the real font at the reference
// canvas (1080 x 1920) in each language: its text must fit its rectangle.
#include <gtest/gtest.h>

#include <fstream>

#include "common/TestWorld.h"
#include "common/TextTables.h"
#include "localization/LocalizationContentCheck.h"
#include "localization/LocalizationData.h"
#include "localization/NormalButton.h"
#include "localization/TextLocalize.h"
#include "platform/services/FileSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace bh::test {

namespace fs = std::filesystem;

namespace {
// Slack for rounding in the layout: in a box 300 wide, a line of 300.5 passes and one of 300.6 is
// reported.
constexpr float TOLERANCE = 0.5f;  // canvas units

/// What does not fit, or "" when the text fits the widget's rectangle.
std::string Overflow(const Text& widget, const std::string& text) {
  const auto* rt = widget.GetComponent<RectTransform>();
  // A widget without a rectangle has nothing to overflow, so it counts as fitting.
  if (!rt) return "";
  const Vec2 box = rt->size();
  const TextLayout l = LayoutText(text, widget.style(), box);
  std::string why;
  // Width and height are judged separately, so one text can yield both parts, joined by "; ". The
  // message cuts sizes to whole units, so a small overflow may read as "300 wide in 300".
  if (l.preferredSize.x > box.x + TOLERANCE)
    why += "a line is " + std::to_string(static_cast<int>(l.preferredSize.x)) + " wide in " + std::to_string(static_cast<int>(box.x));
  if (l.preferredSize.y > box.y + TOLERANCE)
    why += (why.empty() ? "" : "; ") + std::string("the text is ") + std::to_string(static_cast<int>(l.preferredSize.y)) +
           " high in " + std::to_string(static_cast<int>(box.y));
  return why;
}

}  // namespace

TEST(LabelFit, EveryLabelledWidgetOfEverySceneFitsInBothLanguages) {
  ASSERT_TRUE(FontMetrics::Available());
  Log::SetEchoLevel(LogLevel::Assert);
  const auto scenes = ScenesPlacing({"TextLocalize", "NormalButton"});
  // With no scenes the loops below would check nothing and find no overflow.
  ASSERT_FALSE(scenes.empty());
  int checked = 0;
  std::vector<std::string> overflows;
  for (std::string_view code : TABLE_LANGUAGES) {
    const auto table = ReadTextTable(code);
    for (const fs::path& scene : scenes) {
      // Each pairing of language and scene gets its own world, so the searches below cannot pick
      // up widgets of the scene before.
      WorldOptions o;
      o.contentRoot = GameContent();
      auto world = CreateGameWorld(o);
      world->LoadSceneNow(scene.string());
      // A key without a text is measured as the key itself, which is what the lookup shows in that
      // case. Overflows are collected instead of asserted here, so one run lists them together.
      auto check = [&](const Text& widget, const std::string& key) {
        auto it = table.find(key);
        const std::string shown = it == table.end() ? key : it->second;
        ++checked;
        if (std::string why = Overflow(widget, shown); !why.empty())
          overflows.push_back(scene.filename().string() + ": " + widget.gameObject().Path() + ": \"" + key + "\" (" +
                              std::string(code) + "): " + why);
      };
      for (TextLocalize* t : world->FindObjectsOfType<TextLocalize>(true))
        if (const Text* w = t->GetComponent<Text>(); w && !t->textDataKey.empty()) check(*w, t->textDataKey);
      for (NormalButton* b : world->FindObjectsOfType<NormalButton>(true)) {
        if (b->localizeButtonNameKey.empty()) continue;
        // A button may drive several text widgets with the same key. Each has its own rectangle
        // and is measured on its own; unset references are skipped.
        for (const Ref<Text>& w : b->buttonText)
          if (w) check(*w, b->localizeButtonNameKey);
      }
    }
  }
  EXPECT_GT(checked, 0);
  EXPECT_TRUE(overflows.empty()) << ::testing::PrintToString(overflows);
}

// Guards the test above: if Overflow stopped finding anything, that test would pass for the wrong
// reason.
TEST(LabelFit, AnOverflowingTextIsSeen) {
  WorldOptions o;
  o.contentRoot = GameContent();
  auto world = CreateGameWorld(o);
  GameObject& canvas = world->CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& g = world->CreateObject("Label", &canvas);
  auto& rt = g.AddComponent<RectTransform>();
  rt.sizeDelta = {300, 60};
  auto& text = g.AddComponent<Text>();
  text.fontSize = 40;
  EXPECT_EQ(Overflow(text, "OK"), "");
  // Two lines at font size 40 need about 80 units of height, and the box has 60.
  EXPECT_NE(Overflow(text, "two lines\nof text"), "");
  // 21 full-width characters at size 40 take about 840 units. On one line that is wider than 300,
  // and wrapped it needs about three lines, so it overflows either way.
  EXPECT_NE(Overflow(text, "ステージ中に使うとバリアが満タンになります"), "");
}

}  // namespace bh::test
