/*
 * Checks the two ways of paying in the shop: diamonds spent on items, and store purchases that add
 * diamonds. A clicked entry or pack opens its window with its own data, and the window's purchase
 * changes the record and reports through the confirmation window that both share. ShopTest::Build
 * lays out the page and the item window; PackTest::BuildPacks calls it first and adds the purchase
 * window, its buttons and one pack. Store purchases finish over several frames, so the tests step
 * the world before reading the result.
 */
#include "economy/ShopWindowManager.h"

#include "economy/IAPButton.h"
#include "economy/IAPWindowManager.h"
#include "economy/ShopConfWinManager.h"
#include "economy/ShopIAPItemStatus.h"
#include "economy/ShopItemStatus.h"
#include "economy/ShopTabManager.h"
#include "economy/ShopTestSupport.h"

namespace bh::test {
namespace {

class ShopTest : public MenuWorldTest {
 protected:
  void Build() {
    Launch();
    conf = &NewWindow<ShopConfWinManager>("Conf");
    conf->Descrip.Reset(&NewText("Descrip"));
    conf->ItemName.Reset(&NewText("ConfName"));
    win = &NewWindow<ShopWindowManager>("BuyWindow");
    win->ItemName.Reset(&NewText("Name"));
    win->ItemQuantity.Reset(&NewText("Quantity"));
    win->ShortageGem.Reset(&NewText("Shortage"));
    win->buyButton.Reset(&NewButton("Buy"));
    win->downButton.Reset(&NewButton("Down"));
    win->priceText.Reset(&NewText("Price"));
    win->scwm.Reset(conf);
    // The entry three levels below the shop page, as the pages lay entries out.
    GameObject& page = world().CreateObject("ShopPage");
    auto& tab = page.AddComponent<ShopTabManager>();
    // The window reference is set on the page's tab manager and not on the entry, so the entry's
    // click has to reach the window through its ancestors.
    tab.swm.Reset(win);
    GameObject& list = world().CreateObject("Item", &world().CreateObject("Pages", &page));
    entry = &world().CreateObject("Entry", &list).AddComponent<ShopItemStatus>();
    entry->itemNameKey = "STAR_ITEM";
    // Amounts per unit bought, in the order recovery life, full health, star: two units add 2, 0
    // and 4.
    entry->getItem = {1, 0, 2};
    entry->price = 30;
    entry->itemNameText.Reset(&NewText("EntryName"));
    Step(2, DT);
  }
  ShopConfWinManager* conf = nullptr;
  ShopWindowManager* win = nullptr;
  ShopItemStatus* entry = nullptr;
};

TEST_F(ShopTest, QuantityIsLimitedByTheDiamondsAndBuyingCreditsEveryItemKind) {
  Build();
  record().gem = 95;
  const int life0 = record().recoveryLifeItemNum, full0 = record().fullHealthItemNum, star0 = record().starItemNum;
  entry->Click();
  ASSERT_TRUE(win->isOpen());
  EXPECT_EQ(win->ItemName.get()->text, "スターパワー");
  EXPECT_EQ(win->priceText.get()->text, "30");
  struct Row {
    int quantity;
    bool buyable;
  };
  // With 95 diamonds at 30 each, three units cost 90 and can be paid, while four cost 120 and
  // cannot. The quantity still rises to 4: the limit acts on the buy button, not on Up.
  for (Row r : {Row{1, true}, Row{2, true}, Row{3, true}, Row{4, false}}) {
    SCOPED_TRACE(r.quantity);
    while (win->selectQuantity < r.quantity) win->Up();
    EXPECT_EQ(win->ItemQuantity.get()->text, std::to_string(r.quantity));
    EXPECT_EQ(win->buyButton.get()->interactable, r.buyable);
    EXPECT_EQ(win->downButton.get()->interactable, r.quantity > 1);
    EXPECT_EQ(win->ShortageGem.get()->gameObject().activeSelf(), !r.buyable);
    if (!r.buyable) {
      EXPECT_EQ(win->ShortageGem.get()->text, "ダイヤが足りません");
    }
  }
  win->Buy();  // a tap the disabled button would not pass: refused all the same
  EXPECT_EQ(record().gem, 95);
  EXPECT_TRUE(win->isOpen());

  // Two steps down from 4 leave 2 units, so the purchase costs 60 and 95 becomes 35.
  win->Down();
  win->Down();
  win->Buy();
  win->Buy();  // a second fast tap lands on a closed window
  Step(3, DT);
  EXPECT_EQ(record().gem, 35);
  EXPECT_EQ(record().recoveryLifeItemNum, life0 + 2);
  EXPECT_EQ(record().fullHealthItemNum, full0);
  EXPECT_EQ(record().starItemNum, star0 + 4);
  EXPECT_EQ(Stored("gem"), 35);
  EXPECT_EQ(Stored("recoveryLifeItemNum"), life0 + 2);
  EXPECT_EQ(Stored("starItemNum"), star0 + 4);
  EXPECT_FALSE(win->isOpen());
  EXPECT_TRUE(conf->isOpen());
  EXPECT_EQ(conf->Descrip.get()->text, "購入しました！");
  EXPECT_EQ(conf->ItemName.get()->text, "スターパワー");
}

TEST_F(ShopTest, AVideoEntryShowsFreeAndOpensTheVideoWindowNotThePurchase) {
  Build();
  entry->isVideo = true;
  entry->priceText.Reset(&NewText("EntryPrice"));
  // Called by hand because isVideo and the price label are set after Build has already stepped the
  // entry.
  entry->Start();
  EXPECT_EQ(entry->priceText.get()->text, "無料");  // the Japanese table's word, not the English one
  entry->Click();  // no video window on this page: nothing opens
  EXPECT_FALSE(win->isOpen());
}

class PackTest : public ShopTest {
 protected:
  void BuildPacks() {
    Build();
    iap = &NewWindow<IAPWindowManager>("IAPWindow");
    iap->ItemName.Reset(&NewText("PackName"));
    iap->priceText.Reset(&NewText("PackPrice"));
    iap->scwm.Reset(conf);
    for (int i = 1; i <= 3; ++i) {
      auto& b = world().CreateObject("IAPButton" + std::to_string(i)).AddComponent<IAPButton>();
      // Button i has priceID i and sits at index i - 1, so the pack with priceID 3 is bought
      // through buttons[2].
      b.priceID = i;
      b.iwm.Reset(iap);
      buttons.push_back(&b);
      iap->IAPButton.emplace_back(&b.gameObject());
    }
    pack = &world().CreateObject("Pack").AddComponent<ShopIAPItemStatus>();
    pack->itemNameKey = "DIAMOND";
    pack->priceID = 3;
    pack->diamondNum = 1000;
    pack->priceTx = "¥8,800";
    pack->iwm.Reset(iap);
    Step(1, DT);
  }
  /// Presses the shown purchase button and answers the store's window.
  void BuyPack(bool confirm) {
    pack->Click();
    ASSERT_TRUE(iap->isOpen());
    buttons[2]->Click();
    buttons[2]->Click();  // pressed twice: one purchase
    // A frame passes before the store's window is looked for, and half a second more after the
    // answer lets the result reach the purchase window.
    Step(1, DT);
    ASSERT_TRUE(store->window());
    if (confirm) store->PressBuy();
    else store->PressCancel();
    StepSeconds(0.5f);
  }
  IAPWindowManager* iap = nullptr;
  ShopIAPItemStatus* pack = nullptr;
  std::vector<IAPButton*> buttons;
};

TEST_F(PackTest, ACompletedPackIsCreditedOncePerReceiptAndAFailedOneNotAtAll) {
  BuildPacks();
  record().gem = 5;
  pack->Click();
  EXPECT_EQ(iap->ItemName.get()->text, "ダイヤ x 1000");
  EXPECT_EQ(iap->priceText.get()->text, "¥8,800");
  EXPECT_FALSE(buttons[0]->gameObject().activeSelf());
  EXPECT_TRUE(buttons[2]->gameObject().activeSelf());
  // Closed so that BuyPack opens it afresh through the pack's click.
  iap->CloseWindow();

  BuyPack(true);
  EXPECT_EQ(record().gem, 1005);
  EXPECT_EQ(Stored("gem"), 1005);
  EXPECT_EQ(analytics->Earned(), (std::vector<std::pair<std::string, std::int64_t>>{{"pay_diamond", 1000}}));
  EXPECT_EQ(conf->Descrip.get()->text, "購入しました！");
  EXPECT_FALSE(iap->isOpen());

  // The same completion delivered again (a replayed store event) grants nothing.
  const auto credited = store->Receipts("credited");
  ASSERT_EQ(credited.size(), 1u);
  EXPECT_TRUE(store->Receipts("pending").empty());
  // Built from the receipt that was just credited: a repeat is told by its receipt, so two more
  // successful completions leave 1005 diamonds and one analytics entry.
  const PurchaseResult again{true, "com.orvane.brindlehop.diamond1000", credited[0], ""};
  iap->Complete(again);
  iap->Complete(again);
  EXPECT_EQ(record().gem, 1005);
  EXPECT_EQ(analytics->Earned().size(), 1u);

  BuyPack(false);
  EXPECT_EQ(record().gem, 1005);
  EXPECT_EQ(conf->Descrip.get()->text, "購入できませんでした。");
  EXPECT_FALSE(iap->isOpen());
  EXPECT_EQ(analytics->Earned().size(), 1u);
}

TEST_F(PackTest, AStoreThatFailsOrNeverAnswersCreditsNothing) {
  BuildPacks();
  record().gem = 0;
  for (ServiceFault f : {ServiceFault::Fail, ServiceFault::Cancel, ServiceFault::NeverAnswer}) {
    SCOPED_TRACE(static_cast<int>(f));
    store->SetFault(f);
    pack->Click();
    buttons[2]->Click();
    StepSeconds(0.5f);
    EXPECT_EQ(store->window(), nullptr);
    EXPECT_EQ(record().gem, 0);
    EXPECT_EQ(iap->isOpen(), f == ServiceFault::NeverAnswer) << "a failure closes the window";
    // After NeverAnswer the window is still open and waiting, so it is closed here; after the
    // other two faults it has closed by itself.
    iap->CloseWindow();
  }
  EXPECT_TRUE(analytics->Earned().empty());
}

}  // namespace
}  // namespace bh::test
