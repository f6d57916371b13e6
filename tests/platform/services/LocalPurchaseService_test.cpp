#include "platform/services/LocalPurchaseService.h"

#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "platform/core/ContentError.h"

namespace bh::test {
namespace {

class LocalStoreTest : public WorldTest {
 protected:
  std::shared_ptr<LocalPurchaseService> Open() {
    return std::make_shared<LocalPurchaseService>(world(), GameContent() / LocalPurchaseService::CATALOGUE,
                                                  data_.path() / "purchases.sqlite", LocalPurchaseService::Options{0.0f});
  }
};

TEST_F(LocalStoreTest, CatalogueProblemsNameTheirPlace) {
  using nlohmann::json;
  const json good = {{"id", "a"}, {"priceID", 1}, {"price", "¥1"}, {"diamonds", 10}, {"titleKey", "DIAMOND"}};
  auto with = [&](const char* k, json v) {
    json p = good;
    p[k] = std::move(v);
    return json{{"products", {p}}};
  };
  struct Case {
    json doc;
    const char* place;
  };
  const Case cases[] = {
      {json::array(), "/products"},
      {with("id", ""), "/products/0/id"},
      {with("diamonds", 0), "/products/0/diamonds"},
      {with("priceID", "1"), "/products/0/priceID"},
      {json{{"products", {good, good}}}, "/products/1/id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc.dump());
    try {
      (void)LocalPurchaseService::ParseCatalogue(c.doc, "products.json");
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.place), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(LocalPurchaseService::ParseCatalogue(json{{"products", {good}}}, "p").at(0).diamonds, 10);
}

TEST_F(LocalStoreTest, AReceiptIsRecordedAndConfirmsOnceAcrossRuns) {
  MakeWorld(GameContent());
  auto store = Open();
  ASSERT_EQ(store->Products().size(), 3u);
  EXPECT_EQ(store->ProductByPriceID(2)->diamonds, 100);
  std::vector<PurchaseResult> answers;
  store->Purchase(store->ProductByPriceID(1)->id, [&](const PurchaseResult& r) { answers.push_back(r); });
  store->Purchase(store->ProductByPriceID(2)->id, [&](const PurchaseResult& r) { answers.push_back(r); });
  Step(1);
  ASSERT_TRUE(store->window());
  store->PressBuy();
  Step(2);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_FALSE(answers[0].completed) << "a second purchase while one is asked for is refused";
  EXPECT_EQ(answers[0].reason, "ExistingPurchasePending");
  ASSERT_TRUE(answers[1].completed);
  const std::string receipt = answers[1].receiptId;
  EXPECT_EQ(store->ReceiptState(receipt), "pending");

  store = Open();  // the next run of the game
  EXPECT_EQ(store->Receipts("pending"), std::vector<std::string>{receipt});
  EXPECT_TRUE(store->ConfirmPurchase(receipt));
  EXPECT_FALSE(store->ConfirmPurchase(receipt));
  EXPECT_FALSE(store->ConfirmPurchase("LS-made-up"));
  store = Open();
  EXPECT_EQ(store->ReceiptState(receipt), "credited");
  EXPECT_FALSE(store->ConfirmPurchase(receipt));
}

}  // namespace
}  // namespace bh::test
