/*
 * Checks what each item does to the player when touched, and how the item buttons spend their
 * stock. Ready() must run first, since Item() places pieces on the built stage with an ItemActBace
 * beside the tested component. The tests set the player's fields just before a touch and read them
 * just after. Outcomes drawn at random are checked by repetition or loose bounds, and the last
 * test puts a database behind the records.
 */
#include "online/DatabaseManager.h"
#include "online/DatabaseStageRecords.h"
#include "platform/services/SqliteJsonDatabase.h"
#include "platform/ui/Widgets.h"
#include "stage/ItemActBace.h"
#include "stage/ItemAct_Barrier.h"
#include "stage/ItemAct_BounusChest.h"
#include "stage/ItemAct_Chest.h"
#include "stage/ItemAct_Chest_Darl.h"
#include "stage/ItemAct_Coin.h"
#include "stage/ItemAct_Gem.h"
#include "stage/ItemAct_Magnet.h"
#include "stage/ItemAct_Star.h"
#include "stage/ItemManager.h"
#include "stage/PlayerEffect.h"
#include "common/StageFixture.h"

namespace bh::test {

class Items : public StageTest {
 protected:
  template <class T>
  T& Item(const std::string& name, Vec3 pos = {0, 5, 0}) {
    GameObject& g = Piece(name, pos);
    g.AddComponent<ItemActBace>();
    return g.AddComponent<T>();
  }
  /// Stage built, set-up done (health 2, energy 100).
  void Ready(bool easy = false) {
    BuildStage({.easyMode = easy});
    Step(3);
    ASSERT_TRUE(pc->setUpDone());
  }
};

TEST_F(Items, CoinsCountOnceEachEvenInOneStep) {
  Ready();
  auto& a = Item<ItemAct_Coin>("CoinA");
  auto& b = Item<ItemAct_Coin>("CoinB");
  a.effect = world().LoadTemplate("stage/effect");
  Step();
  Touch(a);
  Touch(b);
  Touch(a);
  // Three touches on two coins count as 2, even though the touched coin still exists until the
  // next step.
  EXPECT_EQ(pc->coin, 2);
  EXPECT_EQ(missions->getCoinNumber, 2);
  EXPECT_TRUE(gm->GetChild(gm->childCount() - 1)->GetComponent<PlayerEffect>());  // effect under GameManager
  Step();
  // Touched coins are removed during the step, and the score of 100 for the two is read after it
  // as well.
  EXPECT_EQ(pieces->childCount(), 0);
  EXPECT_EQ(score->totalPoint, 100);
}

TEST_F(Items, CoinsTurnIntoGemsRarelyAndNeverInEasyMode) {
  for (bool easy : {false, true}) {
    Ready(easy);
    std::vector<ItemAct_Coin*> coins;
    // The draw is random, so many coins are needed: outside easy mode some gem must appear, but
    // fewer than 30 of 2000, which is 1.5%.
    for (int i = 0; i < 2000; ++i) {
      auto& c = Item<ItemAct_Coin>("Coin");
      c.gemSwitch = true;
      c.gem.path = "items/gem";
      coins.push_back(&c);
    }
    Step();
    int gems = 0;
    for (auto* c : coins) gems += c->isGem ? 1 : 0;
    if (easy) {
      EXPECT_EQ(gems, 0);
    } else {
      EXPECT_GT(gems, 0);
      EXPECT_LT(gems, 30);
    }
    ItemAct_Coin* gem = nullptr;
    for (auto* c : coins)
      if (c->isGem) gem = c;
    // Easy mode has no gem to touch, so the rest of the round is skipped.
    if (!gem) continue;
    Touch(*gem);
    EXPECT_EQ(pc->gem, 1);
    EXPECT_EQ(pc->coin, 0);
    // A coin that became a gem adds to the player's gems and not to the coins, yet the mission
    // still counts it as a coin.
    EXPECT_EQ(missions->getCoinNumber, 1);
  }
}

TEST_F(Items, BarrierGemAndMagnet) {
  Ready();
  pc->health = 3;
  Touch(Item<ItemAct_Barrier>("Barrier1"));
  Touch(Item<ItemAct_Barrier>("Barrier2"));
  // The first barrier raises health from 3 to 4 and the second changes nothing, as 4 is the limit.
  EXPECT_EQ(pc->health, 4);
  Touch(Item<ItemAct_Gem>("Gem"));
  EXPECT_EQ(pc->gem, 1);
  Touch(Item<ItemAct_Magnet>("Magnet"));
  EXPECT_EQ(pc->attract, 10.0f);
}

TEST_F(Items, MagnetPullsNearbyItemsAndNotChests) {
  Ready();
  player->transform().SetPosition(Vec3(0, 0, 0));
  auto& near = Item<ItemAct_Coin>("Near", {1.0f, 0, 0});
  auto& far = Item<ItemAct_Coin>("Far", {3.0f, 0, 0});
  GameObject& chestObj = Piece("Chest", {0.5f, 0, 0});
  // The chest lies nearer to the player than either coin, so only its Chest flag can keep it from
  // being pulled.
  chestObj.AddComponent<ItemActBace>().Chest = true;
  pc->attract = 10.0f;
  Step(1, 0.05f);
  auto* nearBase = near.GetComponent<ItemActBace>();
  EXPECT_TRUE(nearBase->isAttract);
  EXPECT_FALSE(far.GetComponent<ItemActBace>()->isAttract);
  EXPECT_NEAR(near.transform().position().x, 0.5f, 1e-4f);  // 10 units/s for 0.05 s
  pc->attract = 0.0f;
  // At 0.5 units a step, three steps would carry the coin from 0.5 past the player to -1.0 if it
  // did not stop at the centre.
  Step(3, 0.05f);
  EXPECT_EQ(near.transform().position().x, 0.0f);  // keeps following, stops on the centre
  EXPECT_EQ(chestObj.transform().position().x, 0.5f);
}

TEST_F(Items, StarFillsEnergyOutsideEasyMode) {
  for (bool easy : {false, true}) {
    Ready(easy);
    pc->star = 0.0f;
    pc->enegy = 12.0f;
    auto& star = Item<ItemAct_Star>("Star");
    Touch(star);
    EXPECT_EQ(pc->enegy, easy ? 12.0f : 100.0f);
    EXPECT_EQ(pc->star, easy ? 0.0f : 5.0f);
    EXPECT_EQ(pc->invincible, easy ? 0.0f : 5.0f);
    // The star is used up in both modes, even in easy mode where it gives nothing.
    EXPECT_TRUE(star.gameObject().IsDestroyRequested());
  }
}

TEST_F(Items, ChestOutcomesFollowTheDraw) {
  Ready();
  // Outcomes are numbered from 1, so index 0 stays unused.
  int seen[4] = {0, 0, 0, 0};
  for (int i = 0; i < 30; ++i) {
    // The fields are reset each round so that every outcome shows: 0 coins may become 20, health 2
    // may become 3, energy 10 may become 100.
    pc->health = 2;
    pc->coin = 0;
    pc->enegy = 10.0f;
    pc->star = 0.0f;
    auto& chest = Item<ItemAct_Chest>("Chest");
    chest.coinBounus = 20;
    Step();
    Touch(chest);
    // The second touch must not pay again: 20 coins, not 40.
    Touch(chest);
    ASSERT_GE(chest.item, 1);
    ASSERT_LE(chest.item, 3);
    ++seen[chest.item];
    EXPECT_EQ(pc->coin, chest.item == 1 ? 20 : 0);
    EXPECT_EQ(pc->health, chest.item == 2 ? 3 : 2);
    // Energy is checked only for this outcome, because it may regenerate during the step and so
    // need not stay at 10.
    if (chest.item == 3) {
      EXPECT_EQ(pc->enegy, 100.0f);
    }
    // The flag is set by hand so that the next step removes the opened chest; the empty piece list
    // at the end relies on it.
    chest.destroy = true;
    Step();
  }
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(seen[3], 0);
  EXPECT_EQ(pieces->childCount(), 0);
}

TEST_F(Items, ChestTurnsRiskyOutsideEasyMode) {
  for (bool easy : {false, true}) {
    Ready(easy);
    auto& chest = Item<ItemAct_Chest>("Chest", {1, 2, 0});
    // A rate of 100 makes the change certain outside easy mode, so one round for each mode is
    // enough.
    chest.chestChangeRate = 100;
    chest.highRiskChestTemplate = world().LoadTemplate("stage/risky-chest");
    Step(2);
    auto risky = world().FindObjectsOfType<ItemAct_Chest_Darl>();
    auto plain = world().FindObjectsOfType<ItemAct_Chest>();
    EXPECT_EQ(risky.size(), easy ? 0u : 1u);
    EXPECT_EQ(plain.size(), easy ? 1u : 0u);
    if (!easy) {
      // The replacement must take over the old chest's parent and place, or it would not belong to
      // the stage's pieces.
      EXPECT_EQ(risky[0]->gameObject().parent(), pieces);
      EXPECT_EQ(risky[0]->transform().position(), Vec3(1, 2, 0));
    }
  }
}

TEST_F(Items, RiskyChestOutcomes) {
  Ready();
  int seen[5] = {};
  for (int i = 0; i < 40; ++i) {
    // Health starts at 1 so that the healing outcome, which goes to 4, can be told from the
    // others.
    pc->health = 1;
    pc->gem = 0;
    pc->attract = 0.0f;
    auto& chest = Item<ItemAct_Chest_Darl>("Risky");
    chest.gemBounus = 3;
    chest.bomEffect = world().LoadTemplate("stage/effect");
    Touch(chest);
    ++seen[chest.item];
    EXPECT_EQ(pc->attract > 0.0f, chest.item == 4);
    EXPECT_EQ(pc->gem, chest.item == 3 ? 3 : 0);
    EXPECT_EQ(pc->health, chest.item == 2 ? 4 : 1);
    if (chest.item == 1) {
      GameObject* bomb = pieces->GetChild(pieces->childCount() - 1);
      // The bomb is the newest piece and appears 0.6 above the chest: 5 + 0.6 = 5.6.
      EXPECT_NEAR(bomb->transform().position().y, 5.6f, 1e-5f);
    }
    // Clearing all pieces each round removes the chest and any bomb, so the last child in a later
    // round belongs to that round.
    for (auto& c : pieces->children()) world().Destroy(c.get());
    Step();
  }
  for (int k = 1; k <= 4; ++k) EXPECT_GT(seen[k], 0) << k;
}

TEST_F(Items, BonusChestNeeds500Coins) {
  Ready();
  MainStatusManager::Instance->chapter = 101;
  MainStatusManager::Instance->stage = 1;
  auto& chest = Item<ItemAct_BounusChest>("BonusChest");
  chest.mt = {{"open"}, {"open_stop"}};
  // 499 is one below the price and 500 exactly on it. The chest notes the change during a step, so
  // one is needed after setting the coins. The touch while it is locked must not use it up.
  pc->coin = 499;
  Step();
  Touch(chest);
  EXPECT_FALSE(chest.isOpen);
  EXPECT_FALSE(pc->isGoal);
  pc->coin = 500;
  Step();
  EXPECT_TRUE(chest.isAvailable);
  EXPECT_EQ(chest.GetComponent<ItemActBace>()->nomal.name, "open");
  Touch(chest);
  // The repeated touch must add neither a second gem nor a second record.
  Touch(chest);
  EXPECT_TRUE(chest.isOpen);
  EXPECT_TRUE(pc->isGoal);
  EXPECT_EQ(pc->gem, 1);
  EXPECT_EQ(records->stars.size(), 1u);
}

TEST_F(Items, ItemButtons) {
  Ready();
  GameObject& hud = world().CreateObject("Buttons");
  Text& barrierText = world().CreateObject("BarrierCount", &hud).AddComponent<Text>();
  Text& starText = world().CreateObject("StarCount", &hud).AddComponent<Text>();
  auto& items = gm->AddComponent<ItemManager>();
  items.pc.Reset(pc);
  items.fullBarrierText.Reset(&barrierText);
  items.starText.Reset(&starText);
  items.fullBarrierNumber = 1;
  items.starNumber = 1;
  Step();
  EXPECT_EQ(barrierText.text, "x 1");
  // At full health the button does nothing and keeps its item. From health 1 it fills to 4 and the
  // count drops to 0.
  pc->health = 4;
  items.FullBarrierItemActive();
  EXPECT_EQ(items.fullBarrierNumber, 1);
  pc->health = 1;
  items.FullBarrierItemActive();
  EXPECT_EQ(pc->health, 4);
  EXPECT_EQ(barrierText.text, "x 0");
  items.FullBarrierItemActive();
  EXPECT_EQ(pc->health, 4);
  pc->star = 2.0f;
  // The stock is kept while 2 seconds of a star remain. Once none are left the button gives 15
  // seconds, against 5 from a star picked up on the stage.
  items.StarItemActive();  // a star is running
  EXPECT_EQ(items.starNumber, 1);
  pc->star = 0.0f;
  items.StarItemActive();
  EXPECT_EQ(pc->star, 15.0f);
  EXPECT_EQ(pc->invincible, 15.0f);
  EXPECT_EQ(starText.text, "x 0");
}

TEST_F(Items, BonusChestAndItemButtonsReachThePlayerRecord) {
  Ready();
  DatabaseManager& db = world().CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
  // The database becomes ready over the following steps, and so does the player's record after
  // CreatePlayerData, so neither may be used at once.
  Step(2);
  ASSERT_TRUE(db.isReady());
  db.CreatePlayerData("p1", false);
  Step(2);
  ASSERT_TRUE(db.playerData);
  // Both flags start as true so that each button can be seen to clear its own.
  db.playerData->useFullHealthItem = db.playerData->useStarItem = true;
  // The service is replaced only now that the player's record exists; from here on the chest's
  // reward goes to the database.
  world().services().Set<StageRecordService>(std::make_shared<DatabaseStageRecords>(world()));

  MainStatusManager::Instance->chapter = 101;
  MainStatusManager::Instance->stage = 2;
  auto& chest = Item<ItemAct_BounusChest>("BonusChest");
  pc->coin = 500;
  Step();
  Touch(chest);
  Step(2);
  EXPECT_EQ(db.playerData->recoveryLifeItemNum, 2);
  // ReadNow looks at the stored tree, so this shows that the reward was written and not only
  // changed in memory. The cast requires that the registered database is the SQLite one.
  auto stored = static_cast<SqliteJsonDatabase&>(*world().services().Get<IJsonDatabase>()).ReadNow({"Player", "p1", "recoveryLifeItemNum"});
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->value, 2);

  // The count texts stay unset here, so the buttons have to work without them.
  auto& items = gm->AddComponent<ItemManager>();
  items.pc.Reset(pc);
  items.fullBarrierNumber = items.starNumber = 1;
  pc->health = 1;
  items.FullBarrierItemActive();
  // Using one item clears its own flag and leaves the other for the second button.
  EXPECT_FALSE(db.playerData->useFullHealthItem);
  EXPECT_TRUE(db.playerData->useStarItem);
  pc->star = 0.0f;
  items.StarItemActive();
  EXPECT_FALSE(db.playerData->useStarItem);
}

}  // namespace bh::test
