/*
 * Checks how a story file is read and how the names around it are built. Parse either returns the
 * story or returns nothing and puts the place and the reason into its second argument; the table
 * pairs each broken text with the exact reason. The name functions turn chapter and story numbers
 * into the asset, picture and package names under which stories are found.
 */
#include "menus/StoryFile.h"

#include <gtest/gtest.h>

namespace bh {
namespace {

TEST(StoryFile, ReadsMessagesAndRefusesWhatCannotPlay) {
  struct Case {
    const char* text;
    const char* error;  ///< nullptr: readable
  };
  const Case cases[] = {
      {R"({"items": [{"storyText": "a", "spriteIndex": 1}, {"storyText": "<b>b</b>", "spriteIndex": 3}]})", nullptr},
      {"{\"items\": [", "not JSON"},
      {R"({"story": []})", "/items: expected a list of story texts"},
      {R"({"items": [{"storyText": "a", "spriteIndex": 1}]})", "/items: a story holds at least two messages"},
      {R"({"items": [{"storyText": "a", "spriteIndex": 1}, {"storyText": 2, "spriteIndex": 2}]})",
       "/items/1/storyText: expected a text"},
      {R"({"items": [{"storyText": "a", "spriteIndex": 1.5}, {"storyText": "b", "spriteIndex": 2}]})",
       "/items/0/spriteIndex: expected a whole number"},
      {R"({"items": [{"storyText": "a", "spriteIndex": 0}, {"storyText": "b", "spriteIndex": 2}]})",
       "/items/0/spriteIndex: expected 1 to 99"},
      {R"({"items": [{"storyText": "a", "spriteIndex": 1}, {"storyText": "b", "spriteIndex": 1}]})",
       "/items/1/spriteIndex: 1 pictures for 2 messages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string why;
    const auto f = StoryFile::Parse(c.text, &why);
    if (!c.error) {
      ASSERT_TRUE(f) << why;
      ASSERT_EQ(f->items.size(), 2u);
      EXPECT_EQ(f->items[1].storyText, "<b>b</b>");
      // The count follows the picture numbers, not the messages: two messages with pictures 1 and
      // 3 need three pictures. Fewer pictures than messages is refused, as in the table's last
      // case.
      EXPECT_EQ(f->pictureCount(), 3);
    } else {
      EXPECT_FALSE(f);
      EXPECT_EQ(why, c.error);
    }
  }
}

// Text names carry the numbers as they are, while picture names pad each to two digits: chapter 3,
// story 10, picture 2 gives ja-3-10 and 03-10-02.
TEST(StoryFile, AssetAndPackageNames) {
  struct Case {
    int chapter, story;
    const char* text;
    const char* picture;
    const char* package;
  };
  const Case cases[] = {{1, 1, "ja-1-1", "01-01-02", "storysprite/chapter1"},
                        {3, 10, "ja-3-10", "03-10-02", "storysprite/chapter3"},
                        {9, 11, "ja-9-11", "09-11-02", "storysprite/chapter9"},
                        {10, 10, "ja-10-10", "10-10-02", "storysprite/chapter10"},
                        {10, 11, "ja-10-11", "10-11-02", "storysprite/chapter10"}};
  for (const Case& c : cases) {
    EXPECT_EQ(StoryFile::TextAssetName("ja", c.chapter, c.story), c.text);
    EXPECT_EQ(StoryFile::PictureName(c.chapter, c.story, 2), c.picture);
    EXPECT_EQ(StoryFile::PackageName(c.chapter, false), c.package);
  }
  // The flag replaces the chapter's package by the tutorial's.
  EXPECT_EQ(StoryFile::PackageName(1, true), "storysprite/tutorial");
}

}  // namespace
}  // namespace bh
