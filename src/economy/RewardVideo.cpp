/*
 * Runs a video reward as two polling routines that share no state but AdsManager's flags: one
 * loads and shows the video, the other turns its result into a call of done.
 */
#include "economy/RewardVideo.h"

#include "economy/AdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/Sequence.h"
#include "platform/core/World.h"

namespace bh::reward {

namespace {

Sequence LoadAndShow(Ref<AdsManager> ads) {
  if (AdsManager* a = ads.get()) a->LoadNonRewardedAd();
  for (float waited = 0.0f;; waited += POLL_SECONDS) {
    AdsManager* a = ads.get();
    if (!a || waited > OUTCOME_WAIT_LIMIT) co_return;
    // A failed load goes on to the show as well.
    if (a->Rewardset || a->Rewardmiss) {
      a->Rewardset = a->Rewardmiss = false;
      a->ShowNonRewardedAd();
      co_return;
    }
    co_await WaitSeconds{POLL_SECONDS};
  }
}

Sequence AwaitOutcome(Ref<AdsManager> ads, std::function<void(Outcome)> done) {
  float waited = 0.0f;
  for (;;) {
    AdsManager* a = ads.get();
    // The limit covers loading too, as both routines start together; waited first exceeds 60 at
    // 60.5.
    if (!a || waited > OUTCOME_WAIT_LIMIT) {
      Log::Warning("reward video: no outcome from the ad service; no reward");
      done(Outcome::NOT_AVAILABLE);
      co_return;
    }
    if (a->RewardSuccess || a->RewardSuspension) {
      const bool completed = a->RewardSuccess;
      // The flags are cleared before done runs, so a new Watch started from it does not meet the
      // old outcome; if both were set, success wins.
      a->RewardSuccess = a->RewardSuspension = false;
      done(completed ? Outcome::COMPLETED : Outcome::SUSPENDED);
      co_return;
    }
    co_await WaitSeconds{POLL_SECONDS};
    waited += POLL_SECONDS;
  }
}

}  // namespace

void Watch(Component& owner, std::function<void(Outcome)> done) {
  AdsManager* ads = AdsManager::Instance;
  if (!ads) {
    Log::Info("reward video: no ad manager in this program; not available");
    owner.world().Post([done = std::move(done)] { done(Outcome::NOT_AVAILABLE); });
    return;
  }
  owner.StartSequence(LoadAndShow(Ref<AdsManager>(ads)));
  owner.StartSequence(AwaitOutcome(Ref<AdsManager>(ads), std::move(done)));
}

}  // namespace bh::reward
