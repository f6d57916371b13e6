/*
 * Asks the player for a store review, runs the platform's prompt and pays a diamond bonus
 * afterwards. YesReviewClick closes the question and starts Review, a sequence that requests the
 * prompt, waits, launches it, waits again and then calls GiveStoreReviewBonus. An error or a
 * missing service ends the sequence with a warning and no bonus. The bonus is given at most once
 * per component, guarded by bonusGiven_.
 */
#include "economy/StoreReview.h"

#include <memory>

#include "economy/CoinManager.h"
#include "online/DatabaseManager.h"
#include "online/SimpleWindow.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/StoreReviewService.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh {

void StoreReview::ShowStoreReviewWindow() {
  if (Text* t = storeReviewText.get()) t->SetText(Localize("STORE_REVIEW_CONTENT_1"));
  if (SimpleWindow* w = storeReview.get()) w->OpenWindow();
}

void StoreReview::NoReviewClick() {
  if (SimpleWindow* w = storeReview.get()) w->CloseWindow();
}

void StoreReview::YesReviewClick() {
  SimpleWindow* w = storeReview.get();
  if (!w || !w->isOpen()) return;
  // Closing comes before the sequence starts, since the open window is what lets a tap through.
  w->CloseWindow();
  StartSequence(Review());
}

Sequence StoreReview::Review() {
  co_await WaitSeconds{PROMPT_DELAY};
  IStoreReview* service = world().services().Get<IStoreReview>();
  if (!service) {
    Log::Warning("StoreReview: no store review service");
    co_return;
  }
  struct Answer {
    bool done = false;
    int error = 0;
    ReviewInfo info;
  };
  // Shared between this sequence and the callback, so an answer that arrives after the sequence
  // has ended still writes to live memory.
  auto request = std::make_shared<Answer>();
  service->RequestReviewFlow([request](const ReviewInfo& info, int error) {
    *request = {true, error, info};
  });
  // Raw pointers in the awaited conditions: g++ 12 destroys a co_await's temporaries twice,
  // which would release a captured shared pointer once too often.
  const Answer* requested = request.get();
  // The raw pointer stays valid because request lives in the coroutine's frame across the wait.
  co_await WaitUntil([requested] { return requested->done; });
  if (request->error != 0) {
    Log::Warning("StoreReview: review request failed: " + std::to_string(request->error));
    co_return;
  }
  // A fresh answer is needed: the first one is already done, and waiting on it would end at once.
  auto launch = std::make_shared<Answer>();
  service->LaunchReviewFlow(request->info, [launch](int error) { *launch = {true, error, {}}; });
  const Answer* launched = launch.get();
  co_await WaitUntil([launched] { return launched->done; });
  // The launch reports only an error code, so 0 is all that the bonus depends on.
  if (launch->error != 0) {
    Log::Warning("StoreReview: review flow failed: " + std::to_string(launch->error));
    co_return;
  }
  GiveStoreReviewBonus();
}

void StoreReview::GiveStoreReviewBonus() {
  if (bonusGiven_) {
    Log::Warning("StoreReview: the review bonus was already given");
    return;
  }
  DatabaseManager* m = DatabaseManager::Instance;
  if (!m || !m->playerData) {
    Log::Error("StoreReview: no player record for the review bonus");
    return;
  }
  // Set only once a player record is found, so a call without one does not use up the bonus.
  bonusGiven_ = true;
  if (Text* t = storeReviewBonusText.get()) t->SetText(Localize("STORE_REVIEW_CONTENT_2"));
  if (SimpleWindow* w = storeReviewBonus.get()) w->OpenWindow();
  m->playerData->gem += BONUS_GEM;
  m->playerData->SaveGem();
  // Called after the diamonds are added and saved, so the coin display loads the new amount.
  if (CoinManager* c = coinManager.get()) c->LoadGem();
}

void StoreReview::StoreReviewBonusClose() {
  if (SimpleWindow* w = storeReviewBonus.get()) w->CloseWindow();
}

void StoreReview::Reflect(TypeBuilder<StoreReview>& b) {
  b.Field("storeReview", &StoreReview::storeReview)
      .Field("storeReviewText", &StoreReview::storeReviewText)
      .Field("storeReviewBonus", &StoreReview::storeReviewBonus)
      .Field("storeReviewBonusText", &StoreReview::storeReviewBonusText)
      .Field("coinManager", &StoreReview::coinManager)
      .Operation("ShowStoreReviewWindow", &StoreReview::ShowStoreReviewWindow)
      .Operation("NoReviewClick", &StoreReview::NoReviewClick)
      .Operation("YesReviewClick", &StoreReview::YesReviewClick)
      .Operation("StoreReviewBonusClose", &StoreReview::StoreReviewBonusClose)
      .Operation("GiveStoreReviewBonus", &StoreReview::GiveStoreReviewBonus);
}

}  // namespace bh
