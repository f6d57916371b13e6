/*
 * Runs the content check on the game's own tables and on small content folders with known faults,
 * and compares the reported problems line by line. The broken folders start from tables that are
 * valid by themselves, so each problem comes from what the test adds or renames. Those tests also
 * assert the number of problems, so an unexpected extra report fails as well. The tests of rich
 * text tags and of repeated members call their helpers directly on strings, without files.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/TestWorld.h"
#include "localization/LocalizationComponents.h"
#include "localization/LocalizationContentCheck.h"
#include "localization/TextKeys.h"

namespace bh::test {

namespace fs = std::filesystem;

namespace {
void Write(const fs::path& file, const std::string& text) {
  // An ofstream does not create folders, so the parents must exist first. The stream is a
  // temporary and closes at the end of its statement, so the file is complete when the check reads
  // it.
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}
bool Has(const std::vector<std::string>& problems, const std::string& line) {
  // Matches the whole line, so a changed path or wording fails too; the order of the problems does
  // not matter.
  return std::find(problems.begin(), problems.end(), line) != problems.end();
}
/// Both tables with every key the code uses (texts holding every part the code edits in), plus `extra` items (JSON) in the Japanese one.
void WriteTables(const fs::path& root, const std::string& extraJa = "", const std::string& extraEn = "") {
  for (const auto& [code, extra] : {std::pair{"ja", extraJa}, std::pair{"en", extraEn}}) {
    std::string items;
    // The code's keys take the places 0 to n - 1 of the items, so whatever follows them starts at
    // /items/n.
    for (const std::string& k : TextKeys::CodeTextKeys()) items += "{\"key\": \"" + k + "\", \"value\": \"t 00:00 0.0\"},\n";
    // The extra items replace the OK_BUTTON entry; a caller that still needs that key has to list
    // it. Something must follow here in either case, since the items above end with a comma.
    items += extra.empty() ? "{\"key\": \"OK_BUTTON\", \"value\": \"OK\"}" : extra;
    Write(root / "localization" / (std::string(code) + ".json"), "{\"items\": [\n" + items + "\n]}");
  }
}
}  // namespace

TEST(LocalizationContentCheck, TheGameTablesPass) {
  // Comparing with an empty list, not calling empty(), makes a failure print the problems.
  EXPECT_EQ(CheckLocalizationContent(GameContent()), std::vector<std::string>{});
}

TEST(LocalizationContentCheck, ReportsBrokenTablesWithFileAndPlace) {
  TempDir dir;
  // Place of the first extra item. In the Japanese table OK_BUTTON is at n and its repeat at n +
  // 1, so EMPTY_ONE is at n + 2. The English table has no repeat, so there EMPTY_ONE is at n + 1
  // and the later keys are also one place lower.
  const std::size_t n = TextKeys::CodeTextKeys().size();
  WriteTables(dir.path(),
              "{\"key\": \"OK_BUTTON\", \"value\": \"OK\"}, {\"key\": \"OK_BUTTON\", \"value\": \"OK\"},"
              "{\"key\": \"EMPTY_ONE\", \"value\": \"\"}, {\"key\": \"lower_case\", \"value\": \"x\"},"
              "{\"key\": \"OPEN_TAG\", \"value\": \"<color=#ff0000>red\"},"
              "{\"key\": \"SAME_MEMBER\", \"value\": \"a\", \"value\": \"b\"}",
              "{\"key\": \"OK_BUTTON\", \"value\": \"OK\"}, {\"key\": \"EMPTY_ONE\", \"value\": \"e\"},"
              "{\"key\": \"lower_case\", \"value\": \"x\"}, {\"key\": \"OPEN_TAG\", \"value\": \"o\"},"
              "{\"key\": \"SAME_MEMBER\", \"value\": \"s\"}, {\"key\": \"ONLY_ENGLISH\", \"value\": \"x\"}");
  const auto p = CheckLocalizationContent(dir.path());
  const std::string at = "localization/ja.json: /items/";
  EXPECT_TRUE(Has(p, at + std::to_string(n + 1) + "/key: key \"OK_BUTTON\" occurs twice (first at /items/" +
                         std::to_string(n) + "/key)"));
  EXPECT_TRUE(Has(p, at + std::to_string(n + 2) + "/value: the text of \"EMPTY_ONE\" is empty"));
  EXPECT_TRUE(Has(p, at + std::to_string(n + 3) + "/key: key \"lower_case\" is not upper-case words joined by underscores"));
  EXPECT_TRUE(Has(p, at + std::to_string(n + 4) + "/value: the text of \"OPEN_TAG\": <color> is never closed"));
  EXPECT_TRUE(Has(p, at + std::to_string(n + 5) + "/value: this member occurs twice in its object (only one of them would be read)"));
  EXPECT_TRUE(Has(p, "localization/en.json: /items/" + std::to_string(n + 5) +
                         "/key: key \"ONLY_ENGLISH\" has no text in localization/ja.json"));
  EXPECT_TRUE(Has(p, "localization/en.json: /items/" + std::to_string(n + 2) +
                         "/key: key \"lower_case\" is not upper-case words joined by underscores"));
  // Five from the Japanese table and two from the English one. The lower-case key is in both
  // tables and is reported for each.
  EXPECT_EQ(p.size(), 7u) << ::testing::PrintToString(p);
}

TEST(LocalizationContentCheck, EveryKeyUsedByCodeSceneOrTemplateMustBeInBothTables) {
  RegisterLocalizationComponents();  // declares the key fields of the label components
  TempDir dir;
  WriteTables(dir.path());
  // The English table lacks one code key.
  const std::string dropped = TextKeys::TutorialMessage(20);
  std::ifstream in(dir.path() / "localization/en.json");
  std::string en((std::istreambuf_iterator<char>(in)), {});
  // The quotes are part of the search, so a longer key that merely contains this one is not hit;
  // the 2 covers them in the length. Renaming the item keeps the table valid JSON and leaves a key
  // that the Japanese table lacks.
  en.replace(en.find("\"" + dropped + "\""), dropped.size() + 2, "\"SOMETHING_ELSE\"");
  Write(dir.path() / "localization/en.json", en);
  // START_BUTTON is in neither table, while OK_BUTTON comes with WriteTables and must not be
  // reported.
  Write(dir.path() / "scenes/title.json", R"({"name": "title", "objects": [{"name": "Canvas", "children": [
      {"name": "Start", "components": [{"type": "NormalButton", "fields": {"localizeButtonNameKey": "START_BUTTON"}}]},
      {"name": "Ok", "components": [{"type": "NormalButton", "fields": {"localizeButtonNameKey": "OK_BUTTON"}}]}]}]})");
  Write(dir.path() / "templates/ui/notice.json", R"({"root": {"name": "Notice", "components": [
      {"type": "Text"}, {"type": "TextLocalize", "fields": {"textDataKey": "NOTICE_TEXT"}}]}})");
  const auto p = CheckLocalizationContent(dir.path());
  EXPECT_TRUE(Has(p, "src/localization/TextKeys.h: CodeTextKeys: text key \"" + dropped +
                         "\" is missing from localization/en.json"));
  for (const char* table : {"ja", "en"}) {
    const std::string file = std::string("localization/") + table + ".json";
    EXPECT_TRUE(Has(p, "scenes/title.json: /objects/0/children/0/components/0/fields/localizeButtonNameKey: text key "
                       "\"START_BUTTON\" is missing from " + file));
    EXPECT_TRUE(Has(p, "templates/ui/notice.json: /root/components/1/fields/textDataKey: text key \"NOTICE_TEXT\" is "
                       "missing from " + file));
  }
  // 1 for the code key, 2 x 2 for two content keys missing from two tables, and 2 for the
  // difference between the tables.
  EXPECT_EQ(p.size(), 7u) << ::testing::PrintToString(p);  // the two tables also differ by one key each way
}

TEST(LocalizationContentCheck, RichTextTagsMustBalance) {
  struct Case {
    const char* text;
    // Empty when the tags balance.
    std::optional<std::string> problem;
  };
  // A "<" that starts no tag is plain text, as in "1 < 2". A closing tag is held against the
  // innermost open one, and one problem is returned per text: "<size=40>a</color>" reports the
  // wrong close, not also the open size.
  const Case cases[] = {
      {"plain\ntext", std::nullopt},
      {"<color=#ffff00>Score</color> Ranking", std::nullopt},
      {"<size=40>a<color=red>b</color></size>", std::nullopt},
      {"1 < 2 and 3 > 2", std::nullopt},
      {"<b>bold</b> <i>it</i>", std::nullopt},
      {"<size=40>a</color>", "</color> closes <size>"},
      {"a</size>", "</size> closes no open tag"},
      {"<color=red><size=30>x</size>", "<color> is never closed"},
      {"<color>x</color>", "malformed tag <color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CheckRichTextTags(c.text), c.problem);
  }
}

TEST(LocalizationContentCheck, FindsMembersThatOccurTwice) {
  // The inner repeat comes first because its second "k" is read before the second "a".
  EXPECT_EQ(FindDuplicateMembers(R"({"a": 1, "b": [{"k": 1}, {"k": 2, "k": 3}], "a": 2})"),
            (std::vector<std::string>{"/b/1/k", "/a"}));
  // The same name at another depth belongs to another object and is no repeat.
  EXPECT_TRUE(FindDuplicateMembers(R"({"a": [1, 2, {"a": 1}]})").empty());
  // Text that does not parse gives an empty list, so an empty result does not prove that the JSON
  // is valid.
  EXPECT_TRUE(FindDuplicateMembers("{ broken").empty());
}

}  // namespace bh::test
