/*
 * Runs the story check on two content folders: the game's own, which must give no problems, and a
 * temporary copy damaged on purpose. The second test copies the story packages and the art list,
 * removes or rewrites single files, and compares the messages, which name the file, the place in
 * it and the fault.
 */
#include "menus/StoryContentCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "common/TestWorld.h"

namespace bh {
namespace {

namespace fs = std::filesystem;

TEST(StoryContentCheck, TheGamesStoriesAreCompleteInBothLanguages) {
  const auto problems = CheckStoryContent(test::GameContent());
  for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST(StoryContentCheck, NamesWhatIsMissingOrUnreadable) {
  test::TempDir dir;
  const fs::path root = dir.path();
  fs::create_directories(root / "packages");
  // Starting from the real stories, which the first test requires to be complete, leaves the
  // planted faults as the source of every message.
  fs::copy(test::GameContent() / "packages" / "storysprite", root / "packages" / "storysprite", fs::copy_options::recursive);
  fs::create_directories(root / "art");
  fs::copy_file(test::GameContent() / "art" / "story.json", root / "art" / "story.json");
  auto write = [&](const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; };
  fs::remove(root / "packages/storysprite/chapter4/en-4-10.json");
  write("packages/storysprite/chapter5/ja-5-1.json", R"({"items": [{"storyText": "a", "spriteIndex": 1}]})");
  // Two messages against three in the other language, with the last one pointing at picture 9,
  // give two kinds of problem in one file.
  write("packages/storysprite/chapter6/en-6-11.json",
        R"({"items": [{"storyText": "a", "spriteIndex": 1}, {"storyText": "b", "spriteIndex": 9}]})");
  write("packages/storysprite/chapter2/ja-2-2.json", R"({"items": []})");
  const auto problems = CheckStoryContent(root);
  const std::vector<std::string> expected = {
      "packages/storysprite/chapter4/en-4-10.json: /: missing (the en story en-4-10 of storysprite/chapter4)",
      "packages/storysprite/chapter5/ja-5-1.json: /items: a story holds at least two messages",
      "packages/storysprite/chapter6/en-6-11.json: /items: 2 messages, the other language has 3",
      "packages/storysprite/chapter6/en-6-11.json: /items: picture 06-11-04 of storysprite/chapter6 is not drawn by art/story.json",
      "packages/storysprite/chapter2/ja-2-2.json: /: not a story the game loads"};
  for (const auto& e : expected)
    EXPECT_NE(std::find(problems.begin(), problems.end(), e), problems.end()) << e;
  // Four problems concern whole files or message counts; the six undrawn pictures, 4 to 9, make it
  // ten.
  EXPECT_EQ(problems.size(), 10u) << "06-11-04 to 06-11-09 are each named";
}

}  // namespace
}  // namespace bh
