/*
 * Plays stories in a small menu scene against a fake storage host: packages are published, the
 * menu is loaded, and the story is started by hand or by arriving from a cleared stage. From there
 * a story is fetched, revealed page by page and ends either in a stage or back in the menu. The
 * tests also cover the progress record, failed downloads and the life returned when a stage does
 * not load. Results are read from animator flags, the message field, the player record and the
 * log.
 */
#include "menus/StoryPartManager.h"

#include <gtest/gtest.h>

#include "content/DeliveryTestSupport.h"
#include "content/StageBundleLoad.h"
#include "menus/StoryList.h"
#include "online/DatabaseManager.h"
#include "platform/services/FileSystem.h"
#include "platform/services/TextLocalization.h"

namespace bh {
namespace {

using nlohmann::json;
using test::DeliveryTest;
using test::LogCapture;

/// Scenes of chapters 1 and 2 the tests load by name, as the application's own would be.
class ChapterScenes : public SceneSource {
 public:
  // The pointer refers to the map's own entry; std::map keeps it valid when other scenes are added
  // later.
  const json* FindScene(const std::string& name) const override {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : &it->second;
  }
  void Add(const std::string& name) { scenes_[name] = {{"name", name}, {"objects", {{{"name", "StageRoot " + name}}}}}; }

 private:
  std::map<std::string, json> scenes_;
};

/// A story file of these messages, pictures numbered 1..n.
std::string StoryJson(const std::vector<std::string>& messages) {
  // spriteIndex starts at 1, as the story format demands. A single message would make a file that
  // StoryFile refuses, so callers pass at least two for a playable story.
  json items = json::array();
  for (std::size_t i = 0; i < messages.size(); ++i) items.push_back({{"storyText", messages[i]}, {"spriteIndex", i + 1}});
  return json{{"items", items}}.dump();
}

/// A message long enough for several pages of the message box.
std::string LongMessage() {
  std::string s;
  for (int i = 0; i < 40; ++i) s += "Brin bounced up the tower wall. ";
  return s;
}

class StoryTest : public DeliveryTest {
 protected:
  /// A story package: its story files (asset -> messages) and one picture per message.
  void PublishStory(const std::string& package, int chapter, int story,
                    const std::map<std::string, std::vector<std::string>>& files) {
    // Pictures are named by chapter and story, without a language, so the language versions of one
    // story share them and a repeated name simply overwrites its entry.
    std::map<std::string, std::string> entries;
    for (const auto& [asset, messages] : files) {
      entries[asset + ".json"] = StoryJson(messages);
      for (std::size_t n = 1; n <= messages.size(); ++n)
        entries[StoryFile::PictureName(chapter, story, static_cast<int>(n)) + ".png"] = "picture " + std::to_string(n);
    }
    PublishBytes(PROD, package, PackEntries(entries));
  }
  World& Start() {
    // The configuration is put on the host before the world starts. Stories and stages may be
    // published before or after Start, as long as they are there when they are asked for.
    PublishConfig(PROD, {0, 1, 0}, {0, 0, 0}, false);
    World& w = StartWorld();
    scenes_ = std::make_shared<ChapterScenes>();
    // These three scenes are found without a download; any other stage a test enters has to come
    // from a package made with PublishStage.
    for (const char* s : {"1-1", "1-10", "2-1"}) {
      scenes_->Add(s);
      w.content().MountScene(s, scenes_);
    }
    return w;
  }
  void SetLanguage(const std::string& lang) { world().services().Get<ITextLocalization>()->SetCurrentLanguage(lang); }
  void LoadStoryMenu() { world().LoadSceneNow((std::filesystem::path(BH_TEST_DIR) / "fixtures/story/UI.json").string()); }
  /// Arrives in the menu as after a stage.
  void Arrive(int chapter, int stage, bool cleared) {
    // The status is set before the menu loads, because the clear is taken up as the menu starts.
    MainStatusManager::Instance->chapter = chapter;
    MainStatusManager::Instance->stage = stage;
    MainStatusManager::Instance->isClear = cleared;
    LoadStoryMenu();
  }
  // Looked up on every call, since each load of the menu brings a new manager; a menu scene has to
  // be loaded at that point.
  StoryPartManager& Spm() { return *world().FindObjectOfType<StoryPartManager>(true); }
  StoryList& List() { return *world().FindObjectOfType<StoryList>(true); }
  Text& Field() { return *Spm().messageField; }
  bool MessageOpen() { return Spm().message_ani->GetBool("Open"); }
  bool ErrorOpen() { return Spm().errorWindowAnim->GetBool("Open"); }
  bool Loading() { return Spm().load_ani->GetBool("Loading"); }
  bool StoryShown() { return Spm().message_ani->gameObject().activeSelf(); }
  PlayerData& Record() { return *DatabaseManager::Instance->playerData; }
  /// Plays the story before (chapter, stage) as the start window does, until it shows.
  void Begin(int chapter, int stage) {
    SelectStage(chapter, stage);
    Spm().StartStory();
    // The story arrives over several frames, so both signs are awaited: the window is open and the
    // messages are filled in.
    ASSERT_TRUE(StepUntil([&] { return MessageOpen() && !Spm().message.empty(); }));
  }
  // The reveal also stops at the end of a page, so this does not mean that the whole message is
  // visible.
  void RevealToStop() { ASSERT_TRUE(StepUntil([&] { return !Spm().revealing(); })); }

  std::shared_ptr<ChapterScenes> scenes_;
};

TEST_F(StoryTest, RevealsPageByPageTapsTurnAndTheLastMessageLoadsTheStage) {
  PublishStory("storysprite/chapter3", 3, 10, {{"en-3-10", {LongMessage(), "Tock flapped along.", "Up we go!"}}});
  PublishStage(PROD, "stage/stage3", {"3-10"});
  Start();
  SetLanguage("en");
  LoadStoryMenu();
  Begin(3, 10);
  Text& t = Field();
  ASSERT_GE(t.pageCount(), 2) << "the first message must not fit one page";
  EXPECT_EQ(Spm().sp->sprite.path, "storysprite/chapter3/03-10-01");
  EXPECT_EQ(Spm().Brassier->sprite.path, "storysprite/chapter3/03-10-01");
  // The third picture is there while the first message is still showing, so the pictures are
  // loaded before the story begins.
  EXPECT_NE(world().content().FindImage("storysprite/chapter3/03-10-03"), nullptr);
  EXPECT_EQ(List().storyTexts.size(), 3u);

  const int early = t.visibleCharacters;
  Step(5);
  EXPECT_GT(t.visibleCharacters, early) << "characters appear one after another";
  RevealToStop();
  const TextPage first = t.pages()[0], second = t.pages()[1];
  // lastCharacterIndex counts from zero, so one more is the number of visible characters.
  EXPECT_EQ(t.visibleCharacters, first.lastCharacterIndex + 1) << "the reveal waits at the end of page 1";
  EXPECT_EQ(t.pageToDisplay, 1);

  Spm().Skim();  // turns the page
  EXPECT_EQ(t.pageToDisplay, 2);
  EXPECT_TRUE(Spm().revealing());
  Step(3);
  Spm().Skim();  // completes the page at once
  EXPECT_FALSE(Spm().revealing());
  // If the message has just two pages, the second is also the last and completing it shows the
  // whole text; otherwise the text stops at the end of page 2.
  EXPECT_EQ(t.visibleCharacters, t.pageCount() == 2 ? t.characterCount() : second.lastCharacterIndex + 1);
  // Every page still hidden takes two taps, one to turn to it and one to complete it, whatever
  // number of pages the layout produced.
  while (t.visibleCharacters < t.characterCount()) {
    Spm().Skim();
    Spm().Skim();
  }
  Spm().Skim();  // the whole message is shown: the next message, from page 1
  EXPECT_EQ(Spm().messageNum, 1);
  EXPECT_EQ(t.pageToDisplay, 1);
  EXPECT_EQ(t.text, "Tock flapped along.");
  EXPECT_EQ(Spm().sp->sprite.path, "storysprite/chapter3/03-10-02");
  RevealToStop();
  EXPECT_EQ(t.visibleCharacters, t.characterCount());
  Spm().Skim();
  RevealToStop();
  // Set to true so that the check below can see it being cleared on the way into the stage.
  MainStatusManager::Instance->isClear = true;
  Spm().Skim();  // after the last message the stage loads
  EXPECT_FALSE(MessageOpen());
  EXPECT_FALSE(MainStatusManager::Instance->isClear);
  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "3-10" && !world().GetSceneByName("UI"); }));
}

TEST_F(StoryTest, JapaneseRevealsAtHalfTheEnglishPace) {
  // 200 characters last far longer than the 0.2 s measured, so the end of the message cannot cut
  // the count short.
  const std::string text(200, 'a');
  PublishStory("storysprite/chapter2", 2, 1, {{"en-2-1", {text, "b"}}, {"ja-2-1", {text, "b"}}});
  Start();
  int shown[2] = {0, 0};
  const char* langs[2] = {"en", "ja"};
  for (int k = 0; k < 2; ++k) {
    SetLanguage(langs[k]);
    LoadStoryMenu();
    Begin(2, 1);
    // Some characters may already be visible when Begin returns, so the difference is measured. 40
    // steps of 0.005 s make 0.2 s, giving 20 characters at 0.01 s each and 10 at 0.02 s; each step
    // is shorter than one character's time.
    const int from = Field().visibleCharacters;
    for (int i = 0; i < 40; ++i) world().Step(0.005f);  // 0.2 s
    shown[k] = Field().visibleCharacters - from;
  }
  EXPECT_NEAR(shown[0], 20, 2) << "0.01 s a character";
  EXPECT_NEAR(shown[1], 10, 2) << "0.02 s a character";
}

TEST_F(StoryTest, EachStageTakesItsStoryAndStagesWithoutOneGoStraightToLoading) {
  struct Case {
    int chapter, stage;
    const char* package;
    const char* picture;
    const char* scene;
  };
  const Case cases[] = {{1, 1, "storysprite/tutorial", "01-01-01", "1-1"},
                        {1, 10, "storysprite/chapter1", "01-10-01", "1-10"},
                        {2, 1, "storysprite/chapter2", "02-01-01", "2-1"}};
  PublishStory("storysprite/tutorial", 1, 1, {{"ja-1-1", {"tutorial ja", "2"}}});
  // The chapter package carries a ja-1-1 as a decoy: stage 1-1 must take its story from the
  // tutorial package, and 1-10 must pick its own file. The decoy's text has no " ja" in it, so
  // showing it would fail the check below.
  PublishStory("storysprite/chapter1", 1, 10, {{"ja-1-10", {"boss ja", "2"}}, {"ja-1-1", {"not this one", "2"}}});
  PublishStory("storysprite/chapter2", 2, 1, {{"ja-2-1", {"woods ja", "2"}}});
  PublishStage(PROD, "stage/stage3", {"3-4"});
  Start();
  SetLanguage("ja");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    LoadStoryMenu();
    Begin(c.chapter, c.stage);
    EXPECT_EQ(List().bundleURL, PackageURL(PROD, c.package));
    EXPECT_EQ(Spm().sp->sprite.path, std::string(c.package) + "/" + c.picture);
    EXPECT_NE(Field().text.find(" ja"), std::string::npos) << Field().text;
    Spm().Transitions();  // the skip window's confirm
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == c.scene; }));
  }
  // A stage with no story: the start window calls Transitions at once.
  LoadStoryMenu();
  SelectStage(3, 4);
  Spm().Transitions();
  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "3-4"; }));
  // No request at all shows that the story step was skipped, not tried and given up.
  EXPECT_EQ(Requests(PROD, "storysprite/chapter3"), 0);
}

TEST_F(StoryTest, ArrivalRecordsProgressAndPlaysTheAfterBossStoryOnce) {
  struct Case {
    std::string before;
    int chapter, stage;
    bool cleared;
    std::string after;
  };
  // The record reads as finished chapters, then the stage reached in the next one. Clearing 3-5
  // turns "2-3" into "2-5"; 2-7 changes nothing because chapter 2 is already finished; an empty
  // record counts as none finished, so 1-2 gives "0-2". A stage that was not cleared and a bonus
  // stage leave it alone.
  const Case cases[] = {{"2-3", 3, 5, true, "2-5"}, {"2-5", 2, 7, true, "2-5"}, {"0-3", 1, 4, false, "0-3"},
                        {"", 1, 2, true, "0-2"},    {"1-4", 101, 1, true, "1-4"}};
  PublishStory("storysprite/chapter1", 1, 11, {{"en-1-11", {"Gruff gave up.", "On to the woods."}}});
  Start();
  SetLanguage("en");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.chapter) + "-" + std::to_string(c.stage) + " from " + c.before);
    Record().stageProgress = c.before;
    LogCapture log;
    Arrive(c.chapter, c.stage, c.cleared);
    Step(3);
    EXPECT_EQ(Record().stageProgress, c.after);
    EXPECT_FALSE(Spm().isTransitions);
    EXPECT_FALSE(StoryShown());
    // This menu scene has no MenuManager, so the attempt to open the chapter's map shows up as a
    // log line. It is expected for chapters 1 to 10, cleared or not, and not for bonus chapter
    // 101.
    EXPECT_EQ(log.Has("no MenuManager to call TransStory"), c.chapter <= 10) << "the played chapter's map";
  }

  // Stage 10 of the furthest chapter: the chapter is recorded, the story after the boss plays.
  Record().stageProgress = "0-9";
  LogCapture log;
  Arrive(1, 10, true);
  ASSERT_TRUE(StepUntil([&] { return MessageOpen() && !Spm().message.empty(); }));
  // Stage 10 closes the chapter, so "0-9" becomes "1-0" and not "0-10".
  EXPECT_EQ(Record().stageProgress, "1-0");
  // Marks the story after the boss, whose end leads back to the menu; it is false again once the
  // story has been closed.
  EXPECT_TRUE(Spm().isTransitions);
  EXPECT_EQ(Field().text, "Gruff gave up.");
  EXPECT_EQ(Spm().sp->sprite.path, "storysprite/chapter1/01-11-01");
  // Taking the clear back here is what keeps the next load of the menu from recording it and
  // playing the story a second time.
  EXPECT_FALSE(MainStatusManager::Instance->isClear);
  EXPECT_TRUE(log.Has("no MenuManager to call TransStory")) << "the map stands ready behind the story";
  RevealToStop();
  Spm().Skim();
  RevealToStop();
  Spm().Skim();  // the end returns to the menu, no stage loads
  Step(2);
  EXPECT_FALSE(StoryShown());
  EXPECT_FALSE(Spm().isTransitions);
  EXPECT_EQ(ActiveScene(), "UI");
  // Coming back to the menu again records nothing more and plays nothing.
  const int fetched = Requests(PROD, "storysprite/chapter1");
  Record().stageProgress = "1-0";
  LoadStoryMenu();
  Step(3);
  EXPECT_EQ(Record().stageProgress, "1-0");
  EXPECT_FALSE(StoryShown());
  // The request count shows that the story was not even fetched again.
  EXPECT_EQ(Requests(PROD, "storysprite/chapter1"), fetched);
}

TEST_F(StoryTest, ABrokenOrMissingStoryLogsOpensTheErrorWindowAndKeepsProgress) {
  struct Case {
    int chapter;
    std::string failure;
  };
  PublishConfig(PROD, {0, 1, 0}, {0, 0, 0}, false);
  // 4: not on the host; 5: the table's CRC differs; 6: no package; 7: no story file for the language.
  PublishBytes(PROD, "storysprite/chapter5", PackEntries({{"en-5-10.json", StoryJson({"a", "b"})}}), 12345);
  PublishBytes(PROD, "storysprite/chapter6", "no archive");
  PublishStory("storysprite/chapter7", 7, 10, {{"ja-7-10", {"a", "b"}}});
  PublishBytes(PROD, "storysprite/chapter8", PackEntries({{"en-8-10.json", "{\"items\": [{\"storyText\": 3}]}"}}));
  Start();
  SetLanguage("en");
  const Case cases[] = {{4, "Failed to GetAssetBundle(" + PackageURL(PROD, "storysprite/chapter4") + ")"},
                        {5, "Failed to GetAssetBundle(" + PackageURL(PROD, "storysprite/chapter5") + ")"},
                        {6, "Failed to load AssetBundle! (" + PackageURL(PROD, "storysprite/chapter6") + ")"},
                        {7, "Failed to load asset name:en-7-10"},
                        {8, "Failed to read story en-8-10 of " + PackageURL(PROD, "storysprite/chapter8") +
                            ": /items/0/storyText: expected a text"}};
  // Each chapter fails at a different step, but the outcome must be the same: an error in the log,
  // the error window, no stage, and progress left at "3-2".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chapter);
    Record().stageProgress = "3-2";
    LoadStoryMenu();
    // Created anew in each round, so a message from an earlier failure cannot satisfy this one's
    // check.
    LogCapture log;
    SelectStage(c.chapter, 10);
    Spm().StartStory();
    ASSERT_TRUE(StepUntil([&] { return ErrorOpen(); }));
    EXPECT_TRUE(log.Has(LogLevel::Error, c.failure));
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(MessageOpen());
    // Half a second more at 60 frames a second, to catch a stage that would load late behind the
    // error window.
    Step(30);
    EXPECT_EQ(ActiveScene(), "UI") << "no stage loads";
    Spm().CloseStoryError();
    Step(2);
    EXPECT_FALSE(ErrorOpen());
    EXPECT_FALSE(StoryShown()) << "back to the map";
    EXPECT_EQ(Record().stageProgress, "3-2");
  }

  // After the boss: the clear is recorded even when its story cannot be shown.
  Record().stageProgress = "3-9";
  LogCapture log;
  // Chapter 4 has no story package on the host. Progress still goes from "3-9" to "4-0", so
  // recording the clear must not wait for the story to arrive.
  Arrive(4, 10, true);
  ASSERT_TRUE(StepUntil([&] { return ErrorOpen(); }));
  EXPECT_EQ(Record().stageProgress, "4-0");
  EXPECT_FALSE(MainStatusManager::Instance->isClear);
  EXPECT_FALSE(Spm().isTransitions);
  EXPECT_TRUE(log.Has("no MenuManager to call TransStory"));
}

// A downloaded stage started with a life that does not come (its package lacks it, or the
// package is not on the host) gives that life back; one that loads keeps it spent.
TEST_F(StoryTest, ADownloadedStageThatDoesNotComeGivesItsLifeBack) {
  struct Case {
    int chapter, stage;
    bool loads;
  };
  Start();
  // The package holds 3-1 alone, so 3-2 finds a package without its scene, 4-1 finds no package,
  // and 3-1 is the control that loads.
  PublishStage(PROD, "stage/stage3", {"3-1"});
  for (const Case& c : {Case{3, 2, false}, Case{4, 1, false}, Case{3, 1, true}}) {
    const std::string name = std::to_string(c.chapter) + "-" + std::to_string(c.stage);
    SCOPED_TRACE(name);
    LoadStoryMenu();
    Step(3);
    Record().life = 9;  // spent by the start window
    LogCapture log;
    SelectStage(c.chapter, c.stage);
    Spm().Transitions();
    const std::string givenBack = "stage " + name + " did not load; the life it used is given back";
    // Waits for either outcome, so that a wrong one is reported by the checks below and not as a
    // timeout.
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == name || log.Has(LogLevel::Warning, givenBack); }));
    Step(3);
    EXPECT_EQ(Record().life, c.loads ? 9 : 10);
    EXPECT_EQ(log.Has(LogLevel::Warning, givenBack), !c.loads);
  }
}

TEST_F(StoryTest, TheMenuSceneTellsTheBuiltTaleAfterTheFirstBoss) {
  // The package the build packed, served as the storage host would.
  std::string bytes;
  // Needs the packed stories in the build's storage folder, so they have to be built before this
  // test runs.
  ASSERT_TRUE(ReadFile(std::filesystem::path(BH_BUILD_STORAGE_DIR) / "stage_android/storysprite/chapter1", bytes));
  PublishBytes(PROD, "storysprite/chapter1", bytes);
  Start();
  SetLanguage("en");
  Record().stageProgress = "0-9";
  MainStatusManager::Instance->chapter = 1;
  MainStatusManager::Instance->stage = 10;
  MainStatusManager::Instance->isClear = true;
  // This loads the game's real menu scene, not the small fixture used by LoadStoryMenu.
  world().LoadSceneNow("UI");
  ASSERT_TRUE(StepUntil([&] { return MessageOpen() && !Spm().message.empty(); }));
  EXPECT_EQ(Record().stageProgress, "1-0");
  // The expected story is read from the same bytes that were served, so rewriting the tale does
  // not break the test.
  const auto story = StoryFile::Parse(*ContentPackage::Open(bytes, "chapter1")->LoadText("en-1-11"));
  ASSERT_TRUE(story);
  EXPECT_EQ(Field().text, story->items[0].storyText);
  // The list holds one picture per message, and each must already be loaded into the world's
  // content.
  EXPECT_EQ(Spm().steel.size(), story->items.size());
  for (const AssetRef& picture : Spm().steel) EXPECT_NE(world().content().FindImage(picture.path), nullptr) << picture.path;
}

}  // namespace
}  // namespace bh
