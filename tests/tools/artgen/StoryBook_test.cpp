/*
 * Checks story pictures composed from a theme and a cast of characters. Description builds one
 * valid picture on a black sky with a red block as its only character, and each test varies the
 * cast or a single field. The first test renders and samples pixels; the second calls only Expand,
 * which refuses bad input without needing a font.
 */
#include "StoryBook.h"

#include <gtest/gtest.h>

#include "platform/core/ContentError.h"

namespace bh::artgen {
namespace {

using nlohmann::json;

const char* FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// A red block to the right of a character's centre line, standing on its feet.
json Description(const json& cast) {
  // json::array is written out where a list has one element, because braces around a single json
  // value may be taken as a copy of that value.
  return {{"size", {100, 100}},
          {"themes", {{"sky", {{"sky", {"#000000", "#000000"}}}}}},
          {"characters", {{"marker", json::array({{{"rect", {10, -20, 20, 20}}, {"fill", "#ff0000"}}})}}},
          {"pictures", json::array({{{"package", "storysprite/chapter3"}, {"name", "03-10-01"}, {"theme", "sky"}, {"cast", cast}}})}};
}

TEST(StoryBook, PlacesScalesAndMirrorsTheCast) {
  TextRasterizer text(FONT);
  struct Case {
    bool flip;
    int redX, blackX;  ///< columns sampled at the block's height
  };
  // Both columns are at the block's mid-height and swap with the flip, so a block left unmirrored
  // fails on both.
  for (const Case& c : {Case{false, 80, 20}, Case{true, 20, 80}}) {
    SCOPED_TRACE(c.flip);
    const auto pics = StoryBook::Render(Description(json::array({{{"who", "marker"}, {"at", {50, 80}}, {"scale", 1.5},
                                                                   {"flip", c.flip}}})),
                                        "story.json", text);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].package, "storysprite/chapter3");
    EXPECT_EQ(pics[0].name, "03-10-01");
    // Scaled 1.5: 15 to 45 off the centre line (x 65 to 95, or 5 to 35 mirrored), y 50 to 80.
    const Rgba red = pics[0].canvas.At(c.redX, 65), black = pics[0].canvas.At(c.blackX, 65);
    EXPECT_GT(red.r, 0.9f);
    EXPECT_LT(black.r, 0.1f);
    EXPECT_LT(pics[0].canvas.At(c.redX, 40).r, 0.1f) << "nothing above its top";
  }
}

TEST(StoryBook, RefusesWhatTheStoriesCouldNotLoad) {
  struct Case {
    json change;  ///< merged into the picture
    const char* where;
  };
  const Case cases[] = {{{{"name", "3-10-1"}}, "/pictures/0/name"},
                        {{{"package", "storysprite/chapter11"}}, "/pictures/0/package"},
                        {{{"theme", "fog"}}, "/pictures/0/theme"},
                        {{{"cast", json::array({{{"who", "nobody"}, {"at", {0, 0}}}})}}, "/pictures/0/cast/0/who"}};
  for (const Case& c : cases) {
    json d = Description(json::array());
    // The patch replaces just the keys it names, and d is built anew for each case, so exactly one
    // thing is wrong each time.
    d["pictures"][0].merge_patch(c.change);
    try {
      (void)StoryBook::Expand(d, "story.json");
      ADD_FAILURE() << c.where << " was taken";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
    }
  }
  // The same package and name twice must be refused, although each entry is valid alone.
  json twice = Description(json::array());
  twice["pictures"].push_back(twice["pictures"][0]);
  EXPECT_THROW((void)StoryBook::Expand(twice, "story.json"), ContentError);
}

}  // namespace
}  // namespace bh::artgen
