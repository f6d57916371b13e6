/*
 * Builds the ranking page on a fresh canvas and gives tests short ways in: Put writes database
 * values, Choose drives the dropdowns, and Rows and Self read the labels back as text. OpenPage
 * has to run first, since it makes the world and fills the `ui` pointer the choosing and reading
 * helpers go through. No helper steps frames after that, so a test calls Step itself where the
 * page needs frames to take up a change.
 */
#pragma once
// The menu's ranking browser page (templates/menus/ranking_page) in a world of the game's
// content with the long-lived singletons and a player, and short ways to its rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "common/TestWorld.h"
#include "localization/ContentFolderTextSource.h"
#include "online/DatabaseManager.h"
#include "online/RankUIManager.h"
#include "online/RankingContentView.h"
#include "platform/core/GameObject.h"
#include "platform/services/SqliteJsonDatabase.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace bh::test {

class RankingPageTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Replaces the Warning level that WorldTest::SetUp sets, so the base call must come first.
    Log::SetEchoLevel(LogLevel::Error);
  }
  void OpenPage() {
    MakeWorld(GameContent());
    world().services().Set<ITextPackageSource>(std::make_shared<ContentFolderTextSource>(GameContent()));
    PrepareDirectSceneRun(world(), "");
    // A failed ASSERT leaves only this function: `ui` stays null while the calling test runs on.
    ASSERT_TRUE(DatabaseManager::Instance && DatabaseManager::Instance->playerData);
    GameObject& canvas = world().CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    GameObject* page = world().Instantiate(world().LoadTemplate("menus/ranking_page"), {0, 0, 0}, {0, 0, 0}, &canvas);
    ASSERT_TRUE(page);
    Step(2);
    ui = page->GetComponent<RankUIManager>();
  }
  void Put(const DbPath& path, nlohmann::json v) {
    // Unchecked cast: the world's IJsonDatabase must be the SQLite one.
    auto& db = static_cast<SqliteJsonDatabase&>(*world().services().Get<IJsonDatabase>());
    ASSERT_TRUE(db.UpdateNow({{path, std::move(v)}}));
  }
  /// Chooses chapter and stage by option text in the score or time dropdowns.
  void Choose(bool score, const std::string& chapter, const std::string& stage) {
    Dropdown* c = (score ? ui->chapterDropdownScore : ui->chapterDropdownTime).get();
    for (std::size_t i = 0; i < c->options.size(); ++i)
      if (c->options[i].text == chapter) c->SetValue(static_cast<int>(i));
    // Looked up after the chapter is set, so the search sees the stage options that choice left.
    // Text matching no option changes nothing.
    Dropdown* s = (score ? ui->stageDropdownScore : ui->stageDropdownTime).get();
    for (std::size_t i = 0; i < s->options.size(); ++i)
      if (s->options[i].text == stage) s->SetValue(static_cast<int>(i));
  }
  /// The shown rows as "rank name data".
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (auto& r : ui->rankingContentList)
      if (r && r->gameObject().activeSelf())
        out.push_back(r->rankText->text + " " + r->nameText->text + " " + r->dataText->text);
    return out;
  }
  std::string Self() {
    RankingContentView* s = ui->selfRankingView.get();
    // A missing view and an inactive one both read as "hidden".
    if (!s || !s->gameObject().activeSelf()) return "hidden";
    return s->rankText->text + " " + s->nameText->text + " " + s->dataText->text;
  }
  std::string me() { return DatabaseManager::Instance->playerID; }

  RankUIManager* ui = nullptr;
};

}  // namespace bh::test
