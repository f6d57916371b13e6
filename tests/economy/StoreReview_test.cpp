/*
 * Checks the store-review bonus from the question window to the ten diamonds. Yes starts the
 * review request, whose success leads to the bonus window, while No closes the question with
 * nothing given. Build leaves the question open with 7 diamonds recorded and stored, and the
 * review's steps need time to pass between click and result.
 */
#include "economy/StoreReview.h"

#include "economy/CoinManager.h"
#include "economy/ShopTestSupport.h"

namespace bh::test {
namespace {

class StoreReviewTest : public MenuWorldTest {
 protected:
  void Build() {
    Launch();
    question = &NewWindow<SimpleWindow>("Question");
    bonus = &NewWindow<SimpleWindow>("Bonus");
    coins = &world().CreateObject("Coins").AddComponent<CoinManager>();
    coins->gemTx.Reset(&NewText("Gems"));
    sr = &world().CreateObject("StoreReview").AddComponent<StoreReview>();
    sr->storeReview.Reset(question);
    sr->storeReviewText.Reset(&NewText("QuestionText"));
    sr->storeReviewBonus.Reset(bonus);
    sr->storeReviewBonusText.Reset(&NewText("BonusText"));
    sr->coinManager.Reset(coins);
    record().gem = 7;
    record().SaveGem();
    Step(2, DT);
    sr->ShowStoreReviewWindow();
  }
  SimpleWindow *question = nullptr, *bonus = nullptr;
  CoinManager* coins = nullptr;
  StoreReview* sr = nullptr;
};

TEST_F(StoreReviewTest, GoingThroughThePromptGivesTenDiamondsOnce) {
  Build();
  EXPECT_TRUE(question->isOpen());
  // A match at position 0 means the text starts with this phrase; what follows it is not checked.
  EXPECT_EQ(sr->storeReviewText.get()->text.rfind("ゲームを楽しんで", 0), 0u) << sr->storeReviewText.get()->text;
  sr->YesReviewClick();
  sr->YesReviewClick();  // a second tap: the question is already closed
  StepSeconds(1.0f);
  ASSERT_TRUE(review->window());
  review->PressStar(5);
  review->PressSend();
  StepSeconds(0.5f);
  // The start value 7 plus 10; a bonus paid for both taps would show as 27.
  EXPECT_EQ(record().gem, 17);
  EXPECT_EQ(Stored("gem"), 17);
  EXPECT_EQ(coins->gemTx.get()->text, "17");
  EXPECT_TRUE(bonus->isOpen());
  sr->GiveStoreReviewBonus();  // called again: nothing more
  EXPECT_EQ(record().gem, 17);
  sr->StoreReviewBonusClose();
  EXPECT_FALSE(bonus->isOpen());
}

TEST_F(StoreReviewTest, DecliningOrAFailingPromptGivesNothing) {
  struct Case {
    const char* name;
    bool yes;
    ServiceFault fault;
  };
  for (const Case& c : {Case{"declined", false, ServiceFault::None}, Case{"request fails", true, ServiceFault::Fail},
                        Case{"launch cut off", true, ServiceFault::Cancel},
                        Case{"never answered", true, ServiceFault::NeverAnswer}}) {
    SCOPED_TRACE(c.name);
    // Each row starts from a new Build, which puts the gem count back to 7 and reopens the
    // question. The fault is set afterwards but before the tap that sends the request.
    Build();
    review->SetFault(c.fault);
    if (c.yes) sr->YesReviewClick();
    else sr->NoReviewClick();
    StepSeconds(2.0f);
    EXPECT_FALSE(question->isOpen());
    EXPECT_EQ(review->window(), nullptr);
    EXPECT_FALSE(bonus->isOpen());
    EXPECT_EQ(record().gem, 7);
  }
}

}  // namespace
}  // namespace bh::test
