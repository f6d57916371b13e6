/*
 * Builds storage trees from a small content folder in temporary directories and checks the result:
 * equal bytes from equal inputs, the hashes and CRCs in the table, story packages with pictures,
 * and damage found by verification. Every test starts from the JSON files the fixture writes, so
 * the expected counts and names depend on them. Packages are read back from disk through
 * ContentPackage. The last test runs the program through a shell instead of calling the functions.
 */
#include "StoragePacker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "common/TestWorld.h"
#include "platform/services/ContentPackage.h"
#include "platform/services/FileSystem.h"
#include "platform/services/Hash128.h"

namespace bh {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Returns void because ASSERT_TRUE needs that. A failure is recorded but leaves this helper alone,
// so the calling test carries on.
void Write(const fs::path& p, const std::string& text) { ASSERT_TRUE(WriteFileAtomic(p, text)); }

// Keys are paths relative to the root with forward slashes, so trees in different temporary
// folders can be compared by names and bytes at once.
std::map<std::string, std::string> Files(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) ReadFile(e.path(), out[fs::relative(e.path(), root).generic_string()]);
  return out;
}

class StoragePackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoLevel(LogLevel::Assert);
    const fs::path c = content_.path();
    // These four files make three packages: both scenes below go into stage3. With the table that
    // is four output files.
    Write(c / "packages/prod_cache_conf/ProdCacheConfOb.json", R"({"components": []})");
    Write(c / "packages/stage/stage3/scenes/3-1.json", R"({"name": "3-1", "objects": []})");
    Write(c / "packages/stage/stage3/scenes/3-2.json", R"({"name": "3-2", "objects": []})");
    Write(c / "localization/ja.json", R"({"items": []})");
  }
  TempDir content_;
};

TEST_F(StoragePackerTest, SameInputsGiveTheSameBytesWhateverTheFileTimes) {
  TempDir a, b;
  const StorageBuild first = BuildStorage(content_.path(), a.path());
  ASSERT_TRUE(first.error.empty()) << first.error;
  // Inputs touched since: only names and contents may matter.
  for (auto& e : fs::recursive_directory_iterator(content_.path()))
    if (e.is_regular_file()) fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::hours(30));
  // The output folder differs from the first build as well, so the bytes must not depend on that
  // path either.
  const StorageBuild second = BuildStorage(content_.path(), b.path());
  ASSERT_TRUE(second.error.empty()) << second.error;
  const auto fa = Files(a.path()), fb = Files(b.path());
  // Checked before the comparison, since two empty trees would also be equal.
  ASSERT_EQ(fa.size(), 4u);  // configuration, stage 3, Japanese text, table
  EXPECT_EQ(fa, fb);
}

TEST_F(StoragePackerTest, TableListsEveryPackageAndSkippedOnesAreNoted) {
  TempDir out;
  const StorageBuild build = BuildStorage(content_.path(), out.path());
  ASSERT_TRUE(build.error.empty()) << build.error;
  const fs::path root = out.path() / "stage_android";
  std::string bytes;
  ASSERT_TRUE(ReadFile(root / "local_data/ja", bytes));
  auto ja = ContentPackage::Open(bytes, "ja");
  ASSERT_TRUE(ja);
  // The input is ja.json and the package is ja, but the text inside is stored as ja_JP.
  EXPECT_TRUE(ja->LoadText("ja_JP"));
  ASSERT_TRUE(ReadFile(root / "stage/stage3", bytes));
  auto stage = ContentPackage::Open(bytes, "stage3");
  ASSERT_TRUE(stage);
  EXPECT_EQ(stage->SceneNames(), (std::vector<std::string>{"3-1", "3-2"}));

  ASSERT_TRUE(ReadFile(root / "bundle_cache_data/android/product", bytes));
  auto tablePkg = ContentPackage::Open(bytes, "table");
  ASSERT_TRUE(tablePkg);
  const auto table = nlohmann::json::parse(*tablePkg->LoadText("Product"));
  std::map<std::string, nlohmann::json> byName;
  // Keyed by name, so a bundle listed twice would count once. Three is the four output files less
  // the table, which does not list itself.
  for (const auto& e : table["cacheDataList"]) byName[e["bundleName"]] = e;
  ASSERT_EQ(byName.size(), 3u);
  // The buffer last held the table. Hash and CRC cover the whole package file as it lies on disk,
  // so it is read again.
  ASSERT_TRUE(ReadFile(root / "stage/stage3", bytes));
  EXPECT_EQ(byName["stage/stage3"]["hash"], Hash128::Of(bytes).ToString());
  EXPECT_EQ(byName["stage/stage3"]["crc"], Crc32(bytes));
  // Matches the start of a note, leaving the wording after it free to change.
  const auto noted = [&](const std::string& prefix) {
    return std::any_of(build.notes.begin(), build.notes.end(), [&](const std::string& n) { return n.starts_with(prefix); });
  };
  EXPECT_TRUE(noted("local_data/en skipped"));
  EXPECT_TRUE(noted("stage/stage4 skipped"));
  EXPECT_FALSE(noted("stage/stage3"));
}

TEST_F(StoragePackerTest, StoryPackagesTakeTheirTextsAndTheGeneratedPictures) {
  TempDir generated, out;
  Write(content_.path() / "packages/storysprite/chapter2/ja-2-1.json", R"({"items": []})");
  Write(generated.path() / "storysprite/chapter2/02-01-01.png", "picture");
  Write(generated.path() / "sprites/player.png", "not a story picture");
  const StorageBuild build = BuildStorage(content_.path(), out.path(), generated.path());
  ASSERT_TRUE(build.error.empty()) << build.error;
  std::string bytes;
  ASSERT_TRUE(ReadFile(out.path() / "stage_android/storysprite/chapter2", bytes));
  auto story = ContentPackage::Open(bytes, "chapter2");
  ASSERT_TRUE(story);
  // The exact list shows that sprites/player.png stayed out and that the text and the picture
  // share one package, in sorted order.
  EXPECT_EQ(story->EntryNames(), (std::vector<std::string>{"02-01-01.png", "ja-2-1.json"}));
  EXPECT_EQ(story->LoadImage("02-01-01"), "picture");
  EXPECT_TRUE(VerifyStorage(out.path()).empty());
}

TEST_F(StoragePackerTest, VerifyNamesThePackageWithAChangedByteOrMissing) {
  TempDir out;
  ASSERT_TRUE(BuildStorage(content_.path(), out.path()).error.empty());
  // A clean result before the damage ties the later problems to the two changes made below.
  EXPECT_TRUE(VerifyStorage(out.path()).empty());
  const fs::path pkg = out.path() / "stage_android/stage/stage3";
  std::string bytes;
  ASSERT_TRUE(ReadFile(pkg, bytes));
  // Flips one bit and keeps the size, so the change shows in the hash and the CRC alone.
  bytes[bytes.size() / 2] ^= 0x01;
  Write(pkg, bytes);
  fs::remove(out.path() / "stage_android/local_data/ja");
  auto problems = VerifyStorage(out.path());
  // The order of problems is not part of the check. After sorting, "local_data" precedes "stage",
  // and "CRC" precedes "hash" because capitals sort first.
  std::sort(problems.begin(), problems.end());
  ASSERT_EQ(problems.size(), 3u);  // hash and CRC of one, the other missing
  EXPECT_TRUE(problems[0].starts_with("local_data/ja: missing"));
  EXPECT_TRUE(problems[1].starts_with("stage/stage3: CRC"));
  EXPECT_TRUE(problems[2].starts_with("stage/stage3: hash"));
}

TEST_F(StoragePackerTest, ProgramBuildsAndVerifiesAStorageTree) {
  TempDir out;
  const std::string program = BH_PROGRAM;
  const std::string build = program + " storage build --out " + out.path().string() + " --content " +
                            content_.path().string() + " > /dev/null";
  ASSERT_EQ(std::system(build.c_str()), 0);
  // popen captures standard output only, so standard error is joined to it to have the messages in
  // the text.
  const std::string verify = program + " storage verify " + out.path().string() + " 2>&1";
  // Gives the program's exit code, or -1 if it could not be started, and replaces the text with
  // its output.
  auto run = [&](std::string& text) {
    text.clear();
    FILE* p = popen(verify.c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) text += buf;
    return p ? WEXITSTATUS(pclose(p)) : -1;
  };
  std::string text;
  EXPECT_EQ(run(text), 0) << text;
  const fs::path pkg = out.path() / "stage_android/prod_cache_conf";
  std::string bytes;
  ASSERT_TRUE(ReadFile(pkg, bytes));
  bytes.back() ^= 0x20;
  Write(pkg, bytes);
  // Damage must show in the exit code, which scripts can test, as well as in the printed package
  // name.
  EXPECT_EQ(run(text), 1);
  EXPECT_NE(text.find("prod_cache_conf: hash"), std::string::npos) << text;
}

}  // namespace
}  // namespace bh
