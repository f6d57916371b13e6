#pragma once
// The store review question, the platform's review prompt, and the 10-diamond thanks.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

class Text;
class SimpleWindow;
class CoinManager;

class StoreReview : public Component {
 public:
  static constexpr int BONUS_GEM = 10;
  static constexpr float PROMPT_DELAY = 0.5f;

  Ref<SimpleWindow> storeReview;
  Ref<Text> storeReviewText;
  Ref<SimpleWindow> storeReviewBonus;
  Ref<Text> storeReviewBonusText;
  Ref<CoinManager> coinManager;

  void ShowStoreReviewWindow();
  void NoReviewClick();
  /// Starts the prompt only from the open question, so a second tap starts nothing.
  void YesReviewClick();
  void StoreReviewBonusClose();
  void GiveStoreReviewBonus();

  static void Reflect(TypeBuilder<StoreReview>& b);

 private:
  Sequence Review();
  bool bonusGiven_ = false;
};

}  // namespace bh
