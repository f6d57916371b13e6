/*
 * Checks the story files against what the game loads and collects every problem instead of
 * stopping at the first. Wanted lists the stories and DrawnPictures the art; CheckStoryContent
 * then reads each story in both languages and compares the two. File, package and picture names
 * come from StoryFile, the same source the loader uses, so the check and the game agree on them. A
 * last pass over the folder finds story files that no expected name matches.
 */
#include "menus/StoryContentCheck.h"

#include <nlohmann/json.hpp>

#include <set>

#include "menus/StoryFile.h"
#include "platform/services/FileSystem.h"

namespace bh {

namespace fs = std::filesystem;

namespace {
constexpr const char* STORY_LANGUAGES[] = {"ja", "en"};
constexpr int CHAPTERS = 10;
constexpr const char* ART_FILE = "art/story.json";

struct Story {
  bool tutorial;
  int chapter, story;
};

/// The stories the game asks each package for: 1-1 is the tutorial's.
std::vector<Story> Wanted() {
  // The tutorial's entry stands in for chapter 1's first story, which the loop leaves out: 1 + 10
  // * 3 - 1 = 30 stories, or 60 files in two languages.
  std::vector<Story> out{{true, 1, StoryFile::BEFORE_FIRST}};
  for (int c = 1; c <= CHAPTERS; ++c)
    for (int s : {StoryFile::BEFORE_FIRST, StoryFile::BEFORE_BOSS, StoryFile::AFTER_BOSS})
      if (c != 1 || s != StoryFile::BEFORE_FIRST) out.push_back({false, c, s});
  return out;
}

/// Package + "/" + picture of every picture the art description draws.
std::set<std::string> DrawnPictures(const fs::path& root, std::vector<std::string>& problems) {
  std::set<std::string> drawn;
  std::string text;
  if (!ReadFile(root / ART_FILE, text)) {
    problems.push_back(std::string(ART_FILE) + ": /: missing (the story pictures are drawn from it)");
    return drawn;
  }
  // Parsing without exceptions gives a discarded value for bad JSON, which fails is_object() and
  // is reported like a wrong shape.
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc.contains("pictures") || !doc["pictures"].is_array()) {
    problems.push_back(std::string(ART_FILE) + ": /pictures: expected a list of pictures");
    return drawn;
  }
  for (const auto& p : doc["pictures"])
    if (p.is_object()) drawn.insert(p.value("package", "") + "/" + p.value("name", ""));
  return drawn;
}
}  // namespace

std::vector<std::string> CheckStoryContent(const fs::path& root) {
  std::vector<std::string> problems;
  std::error_code exists;
  // Either the story folder or the art file alone is enough to require the whole set.
  if (!fs::exists(root / "packages" / "storysprite", exists) && !fs::exists(root / ART_FILE, exists)) return problems;
  const std::set<std::string> drawn = DrawnPictures(root, problems);
  std::set<fs::path> expected;
  for (const Story& s : Wanted()) {
    const std::string package = StoryFile::PackageName(s.chapter, s.tutorial);
    // -1 means no language has been read yet; the first readable one sets the count and the next
    // is compared with it.
    int messages = -1;
    for (const char* lang : STORY_LANGUAGES) {
      const std::string asset = StoryFile::TextAssetName(lang, s.chapter, s.story);
      const fs::path file = root / "packages" / package / (asset + ".json");
      const std::string shown = fs::relative(file, root).generic_string();
      // Entered before the file is read, so a file that fails to parse is not reported a second
      // time as a stray one.
      expected.insert(file);
      std::string text, why;
      if (!ReadFile(file, text)) {
        problems.push_back(shown + ": /: missing (the " + lang + " story " + asset + " of " + package + ")");
        continue;
      }
      const auto story = StoryFile::Parse(text, &why);
      if (!story) {
        // Most reasons from Parse begin with a place, such as "/items/3/spriteIndex"; "not JSON"
        // does not, and gets "/: " so that the line keeps its form.
        problems.push_back(shown + ": " + (why.starts_with("/") ? why : "/: " + why));
        continue;
      }
      const int n = static_cast<int>(story->items.size());
      if (messages >= 0 && n != messages)
        problems.push_back(shown + ": /items: " + std::to_string(n) + " messages, the other language has " +
                           std::to_string(messages));
      messages = n;
      for (int k = 1; k <= story->pictureCount(); ++k) {
        const std::string picture = StoryFile::PictureName(s.chapter, s.story, k);
        if (!drawn.count(package + "/" + picture))
          problems.push_back(shown + ": /items: picture " + picture + " of " + package + " is not drawn by " + ART_FILE);
      }
    }
  }
  // A story file of another name is never loaded: most likely a misspelt one.
  std::error_code ec;
  // A missing folder sets ec, and the loop ends before its first step.
  for (auto it = fs::recursive_directory_iterator(root / "packages" / "storysprite", ec);
       !ec && it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file() && it->path().extension() == ".json" && !expected.count(it->path()))
      problems.push_back(fs::relative(it->path(), root).generic_string() + ": /: not a story the game loads");
  return problems;
}

}  // namespace bh
