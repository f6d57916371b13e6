/*
 * Checks the item window in a menu world with hand-made widgets, then follows a readied star
 * through two stages of a sandbox world. The item type must be set before the window opens, since
 * its texts and button state depend on it. Using an item changes the player record, and the tests
 * read both the live record and the database, because the stored value is what the next start
 * gets.
 */
#include "economy/ItemWindowManager.h"

#include "common/SandboxFixture.h"
#include "economy/ItemStatus.h"
#include "economy/ShopTestSupport.h"
#include "stage/ItemManager.h"

namespace bh::test {
namespace {

class ItemWindowTest : public MenuWorldTest {
 protected:
  // The references are set before the frame is stepped, so the first frame already finds the
  // window complete.
  void Build() {
    Launch();
    conf = &NewWindow<SimpleWindow>("ItemConf");
    win = &NewWindow<ItemWindowManager>("ItemWindow");
    win->ItemName.Reset(&NewText("Name"));
    win->ItemDescription.Reset(&NewText("Description"));
    win->ItemDetail.Reset(&NewText("Detail"));
    win->ItemCount.Reset(&NewText("Count"));
    win->buyButton.Reset(&NewButton("Use"));
    win->aniConf.Reset(conf);
    Step(1, DT);
  }
  void Open(Utility::ItemType t) {
    win->SetItemType(t);
    win->OpenWindow();
  }
  SimpleWindow* conf = nullptr;
  ItemWindowManager* win = nullptr;
};

TEST_F(ItemWindowTest, TheWindowSaysWhetherAnItemCanBeUsedNow) {
  Build();
  struct Case {
    const char* name;
    Utility::ItemType type;
    int life;
    bool ready;
    int have;
    const char* detail;
    bool shown, enabled;
  };
  // A use that would be pointless hides the button; an empty stock leaves it visible but disabled.
  // So a star with 0 left gives shown and not enabled, while a star already readied with 2 left
  // gives hidden, with the enabled flag still true.
  const Case cases[] = {
      {"life: lives below 10", Utility::ItemType::RECOVERY_LIFE, 3, false, 1, "このアイテムを使いますか？", true, true},
      {"life: lives full", Utility::ItemType::RECOVERY_LIFE, 10, false, 1, "ライフはすでに満タンです。", false, true},
      {"star: none left", Utility::ItemType::STAR, 5, false, 0, "このアイテムを使いますか？", true, false},
      {"star: already ready", Utility::ItemType::STAR, 5, true, 2, "スターパワーは次のステージ用にセット済みです。", false, true},
      {"barrier: free", Utility::ItemType::FULL_HEALTH, 5, false, 1, "このアイテムを使いますか？", true, true},
      {"barrier: already ready", Utility::ItemType::FULL_HEALTH, 5, true, 1, "フルバリアは次のステージ用にセット済みです。", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record().life = c.life;
    // Both flags are written in every case, so none carries over from the case before.
    record().useStarItem = record().useFullHealthItem = c.ready;
    *ItemUtility::HaveItemCount(static_cast<int>(c.type)) = c.have;
    Open(c.type);
    EXPECT_TRUE(win->isOpen());
    EXPECT_EQ(win->ItemName.get()->text, ItemUtility::GetItemName(static_cast<int>(c.type)));
    EXPECT_EQ(win->ItemCount.get()->text, "×" + std::to_string(c.have));
    EXPECT_EQ(win->ItemDetail.get()->text, c.detail);
    EXPECT_EQ(win->buyButton.get()->gameObject().activeSelf(), c.shown);
    EXPECT_EQ(win->buyButton.get()->interactable, c.enabled);
    // Closed again so that isOpen() in the next case speaks for that case's own opening.
    win->CloseWindow();
  }
  // Ids 3 and -1 name no item and give an empty text.
  EXPECT_EQ(ItemUtility::GetItemName(3), "");
  EXPECT_EQ(ItemUtility::GetItemDescription(-1), "");
  EXPECT_EQ(ItemUtility::GetItemDescription(0), "ライフをすぐに最大まで回復します。");
}

TEST_F(ItemWindowTest, ALifeItemFillsTheLivesAndIsCountedOnce) {
  Build();
  record().life = 3;
  // Two items, so that a second tap could take another one: a correct run ends with 1, a double
  // use with 0.
  record().recoveryLifeItemNum = 2;
  Open(Utility::ItemType::RECOVERY_LIFE);
  win->Use();
  win->Use();  // a fast second tap: the window is closed
  Step(2, DT);
  EXPECT_EQ(record().life, ItemWindowManager::RECOVERED_LIFE);
  // Read from the database, not from the live record, to show that the use was saved.
  EXPECT_EQ(Stored("life"), ItemWindowManager::RECOVERED_LIFE);
  EXPECT_EQ(Stored("recoveryLifeItemNum"), 1);
  EXPECT_FALSE(win->isOpen());
  EXPECT_TRUE(conf->isOpen());
  // One event for two taps: the refused use is not reported either.
  ASSERT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(analytics->events[0].name, "USE_ITEM");
  EXPECT_EQ(analytics->events[0].params,
            (AnalyticsParams{{"item_name", std::string("残機回復")}, {"stage_name", std::int64_t{0}}}));
  Open(Utility::ItemType::RECOVERY_LIFE);
  win->Use();  // full now: refused
  Step(2, DT);
  // With the lives full the use is refused and the item kept, so the stored count stays at 1.
  EXPECT_EQ(Stored("recoveryLifeItemNum"), 1);
}

// The readied item goes into the next stage's stock; used there it is gone from the record,
// so neither a later stage nor the next start of the game gets it again.
class ReadiedItemRoadTest : public SandboxTest {};

TEST_F(ReadiedItemRoadTest, AReadiedStarReachesTheNextStageOnly) {
  MakeWorld(GameContent());
  auto& m = world().CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
  Step(2, DT);
  ASSERT_TRUE(m.isReady());
  m.CreatePlayerData("road", false);
  Step(3, DT);
  // The record is created over some frames and has to exist before the window can use an item from
  // it.
  ASSERT_TRUE(m.playerData);
  m.playerData->starItemNum = 1;
  GameObject& wg = world().CreateObject("ItemWindow");
  // No texts, buttons or confirmation window are wired here; the test needs only the change in the
  // record.
  auto& win = wg.AddComponent<ItemWindowManager>();
  win.SetItemType(Utility::ItemType::STAR);
  win.OpenWindow();
  // Moves the star from the count to the flag: starItemNum goes from 1 to 0 and useStarItem
  // becomes true.
  win.Use();
  EXPECT_TRUE(m.playerData->useStarItem);
  EXPECT_EQ(m.playerData->starItemNum, 0);

  // Looked up on each call, because loading the scene again brings another GameManager and the old
  // pointer would be stale.
  auto items = [&] {
    ItemManager* im = world().Find("GameManager")->GetComponent<ItemManager>();
    EXPECT_TRUE(im);
    return im;
  };
  // With no manager this gives -1, so base becomes -2 and the assertion below stops the test.
  auto stars = [&] { return items() ? items()->starNumber : -1; };
  world().LoadSceneNow("sandbox-goal");
  Step(5, DT);
  // The stage's stock without the readied star. A stage that shows 1 star has a base of 0; one
  // that shows none gives -1 and fails the check.
  const int base = stars() - 1;
  ASSERT_GE(base, 0) << "the readied star is in the stage's stock";
  items()->StarItemActive();
  Step(2, DT);
  EXPECT_FALSE(m.playerData->useStarItem);
  // ReadNow belongs to the SQLite class, not to the interface used for the lookup, hence the cast.
  auto& db = static_cast<SqliteJsonDatabase&>(*world().services().Get<IJsonDatabase>());
  auto saved = db.ReadNow({"Player", "road", "useStarItem"});
  ASSERT_TRUE(saved && saved->exists);
  EXPECT_EQ(saved->value, false) << "the next start of the game must not ready it again";

  // The same scene serves as the later stage, so its own stock is the same and any extra star can
  // come only from the record.
  world().LoadSceneNow("sandbox-goal");
  Step(5, DT);
  EXPECT_EQ(stars(), base) << "the stage after gets nothing";
}

}  // namespace
}  // namespace bh::test
