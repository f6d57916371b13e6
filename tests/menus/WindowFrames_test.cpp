// Every control of a framed window or row sits inside the frame's rim, in both languages, at
// the 1080 x 1920 reference canvas: a button, a dropdown, a slider with its handle at either
// end, a nested frame, and the characters a label shows. The rim is the frame sprite's
// stroke as the art describes it, stretched with the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "common/TestWorld.h"
#include "common/TextTables.h"
#include "localization/LocalizationContentCheck.h"
#include "localization/LocalizationData.h"
#include "localization/NormalButton.h"
#include "localization/TextLocalize.h"
#include "platform/services/FileSystem.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace bh::test {

namespace fs = std::filesystem;

namespace {
// Window panels and the rows and buttons drawn with the button face.
constexpr std::string_view FRAME_SPRITES[] = {"sprites/ui_panel", "sprites/ui_panel_tall", "sprites/ui_button"};
// The slider's handle is a square of 0.9 of its height centred on the value's end (the
// render backend draws it so).
constexpr float HANDLE_REACH = 0.45f;

/// The rim's share of a frame's width and height: the stroked rectangle's inset plus the
/// whole stroke, so a control that only touches the line counts as on it.
Vec2 FrameRim(std::string_view sprite) {
  std::ifstream in(GameContent() / "art" / "sprites.json");
  const auto art = nlohmann::json::parse(in);
  for (const auto& s : art["sprites"]) {
    if ("sprites/" + s["name"].get<std::string>() != sprite) continue;
    const auto& size = s["size"];
    const float w = size.is_array() ? size[0].get<float>() : size.get<float>();
    const float h = size.is_array() ? size[1].get<float>() : w;
    for (const auto& shape : s["shapes"])
      if (shape.contains("rect") && shape.contains("stroke")) {
        const float stroke = shape["width"].get<float>();
        return {(shape["rect"][0].get<float>() + stroke) / w, (shape["rect"][1].get<float>() + stroke) / h};
      }
  }
  ADD_FAILURE() << "no stroked rectangle in " << sprite;
  return {0, 0};
}

using Rims = std::map<std::string, Vec2, std::less<>>;

/// The frame's rim, or null when the object is no frame.
const Vec2* FrameOf(const GameObject& g, const Rims& rims) {
  const auto* i = g.GetComponent<Image>();
  if (!i) return nullptr;
  auto it = rims.find(i->sprite.path);
  return it == rims.end() ? nullptr : &it->second;
}

/// The shown characters' box in canvas units (advance wide, em high); false when nothing shows.
bool InkRect(const Text& label, const std::string& text, Rect& out) {
  const Rect r = label.GetComponent<RectTransform>()->CanvasRect();
  const TextLayout l = LayoutText(text, label.style(), {r.width, r.height});
  float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  const int page = std::clamp(label.pageToDisplay - 1, 0, static_cast<int>(l.pages.size()) - 1);
  for (int k = l.pages[static_cast<std::size_t>(page)].firstCharacterIndex; k <= l.pages[static_cast<std::size_t>(page)].lastCharacterIndex; ++k) {
    const LaidChar& c = l.chars[static_cast<std::size_t>(k)];
    if (c.code == U'\n' || c.code == U' ' || c.code == 0x3000) continue;
    left = std::min(left, c.x);
    right = std::max(right, c.x + c.advance);
    // The glyphs' em box, centred in the line: the line's leading above and below is blank.
    const float lead = (FontMetrics::LineHeight(c.size) - static_cast<float>(c.size)) * 0.5f;
    top = std::min(top, c.y + lead);
    bottom = std::max(bottom, c.y + lead + static_cast<float>(c.size));
  }
  if (right < left) return false;
  out = {r.x + left, r.y + r.height - bottom, right - left, bottom - top};
  return true;
}

struct Misfit {
  std::string where;
  Rect control, inner;
};

class FrameCheck {
 public:
  FrameCheck(std::map<std::string, std::string> table, const Rims& rims) : table_(std::move(table)), rims_(rims) {}

  void Frame(GameObject& g) {
    const auto* rt = g.GetComponent<RectTransform>();
    const Vec2* rim = FrameOf(g, rims_);
    if (!rt || !rim) return;
    const Rect f = rt->CanvasRect();
    const float rx = f.width * rim->x, ry = f.height * rim->y;
    const Rect inner{f.x + rx, f.y + ry, f.width - 2 * rx, f.height - 2 * ry};
    for (int i = 0; i < g.childCount(); ++i) Inside(*g.GetChild(i), inner);
  }

  std::vector<Misfit> misfits;
  int checked = 0;

 private:
  void Check(const GameObject& g, Rect c, const Rect& inner, const std::string& what) {
    ++checked;
    constexpr float SLACK = 0.5f;
    if (c.x + SLACK < inner.x || c.y + SLACK < inner.y || c.x + c.width > inner.x + inner.width + SLACK ||
        c.y + c.height > inner.y + inner.height + SLACK)
      misfits.push_back({g.Path() + what, c, inner});
  }

  void Inside(GameObject& g, const Rect& inner) {
    auto* rt = g.GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->CanvasRect();
    if (g.GetComponent<Slider>()) {
      const float reach = r.height * HANDLE_REACH;
      r.x -= reach;
      r.width += 2 * reach;
    }
    if (FrameOf(g, rims_) || g.GetComponent<Button>() || g.GetComponent<Dropdown>() || g.GetComponent<Slider>()) {
      Check(g, r, inner, "");
      return;  // its own insides are its own frame's business
    }
    if (const auto* label = g.GetComponent<Text>()) {
      // A key field's text, or a text that is itself a key (code fills such labels in).
      const auto* localize = g.GetComponent<TextLocalize>();
      const auto* button = g.GetComponentInParent<NormalButton>();
      std::string key = label->text;
      if (localize && !localize->textDataKey.empty()) key = localize->textDataKey;
      else if (button && !button->localizeButtonNameKey.empty()) key = button->localizeButtonNameKey;
      auto it = table_.find(key);
      const std::string text = it == table_.end() ? label->text : it->second;
      Rect ink;
      if (InkRect(*label, text, ink)) Check(g, ink, inner, " \"" + text + "\"");
    }
    for (int i = 0; i < g.childCount(); ++i) Inside(*g.GetChild(i), inner);
  }

  std::map<std::string, std::string> table_;
  const Rims& rims_;
};

std::string Show(const Rect& r) {
  return "[" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + " .. " +
         std::to_string(static_cast<int>(r.x + r.width)) + ", " + std::to_string(static_cast<int>(r.y + r.height)) + "]";
}
}  // namespace

TEST(WindowFrames, EveryControlOfEveryFramedWindowSitsInsideTheRimInBothLanguages) {
  ASSERT_TRUE(FontMetrics::Available());
  Log::SetEchoLevel(LogLevel::Assert);
  Rims rims;
  for (std::string_view sprite : FRAME_SPRITES) {
    rims.emplace(std::string(sprite), FrameRim(sprite));
    ASSERT_GT(rims.at(std::string(sprite)).x, 0.0f) << sprite;
  }
  std::vector<std::string> misfits;
  int checked = 0;
  for (std::string_view code : TABLE_LANGUAGES) {
    const auto table = ReadTextTable(code);
    for (const fs::path& scene : ScenesPlacing({"TextLocalize"})) {
      WorldOptions o;
      o.contentRoot = GameContent();
      auto world = CreateGameWorld(o);
      world->LoadSceneNow(scene.string());
      FrameCheck check(table, rims);
      for (Image* i : world->FindObjectsOfType<Image>(true)) check.Frame(i->gameObject());
      checked += check.checked;
      for (const Misfit& m : check.misfits)
        misfits.push_back(scene.filename().string() + " (" + std::string(code) + "): " + m.where + " " + Show(m.control) +
                          " outside " + Show(m.inner));
    }
  }
  EXPECT_GT(checked, 0);
  std::sort(misfits.begin(), misfits.end());
  misfits.erase(std::unique(misfits.begin(), misfits.end()), misfits.end());
  EXPECT_TRUE(misfits.empty()) << ::testing::PrintToString(misfits);
}

}  // namespace bh::test
