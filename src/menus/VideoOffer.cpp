/*
 * Plays a video through a component found by name, by calling its operations and polling its
 * boolean flags. Watch starts two independent sequences on the owner: one requests the load and
 * then shows the video, the other waits for the result and calls `done`. They share nothing but
 * the component, and each clears just the pair of flags it reads.
 */
#include "menus/VideoOffer.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Sequence.h"
#include "platform/core/World.h"
#include "player/ComponentLink.h"

namespace bh::video {

namespace {

// A value that is not a JSON true counts as a flag that is not set.
bool Flag(Component* ads, const char* name) {
  const nlohmann::json v = link::Get(ads, name);
  return v.is_boolean() && v.get<bool>();
}

void Clear(Component* ads, const char* a, const char* b) {
  link::Set(ads, a, false);
  link::Set(ads, b, false);
}

Sequence LoadAndShow(Ref<Component> ads) {
  link::Call(ads.get(), "LoadNonRewardedAd");
  // A load that is never answered ends this routine with the outcome's wait.
  for (float waited = 0.0f;; waited += POLL_SECONDS) {
    Component* a = ads.get();
    // The component may be gone after a wait, so it is fetched again on each turn. Nothing is
    // reported from here: AwaitOutcome makes the same test and answers `done`.
    if (!a || waited > OUTCOME_WAIT_LIMIT) co_return;
    if (Flag(a, "Rewardset") || Flag(a, "Rewardmiss")) {
      Clear(a, "Rewardset", "Rewardmiss");
      // A failed load is shown all the same; its outcome then arrives as a suspension.
      link::Call(a, "ShowNonRewardedAd");
      co_return;
    }
    co_await WaitSeconds{POLL_SECONDS};
  }
}

Sequence AwaitOutcome(Ref<Component> ads, std::function<void(Outcome)> done) {
  float waited = 0.0f;
  for (;;) {
    Component* a = ads.get();
    if (!a || waited > OUTCOME_WAIT_LIMIT) {
      Log::Warning("video offer: no outcome from the ad service; the offer is not available");
      done(Outcome::NOT_AVAILABLE);
      co_return;
    }
    const bool completed = Flag(a, "RewardSuccess");
    if (completed || Flag(a, "RewardSuspension")) {
      // The flags are cleared before `done` runs, so an offer started from inside `done` does not
      // read this result as its own. If both flags are set, RewardSuccess decides.
      Clear(a, "RewardSuccess", "RewardSuspension");
      done(completed ? Outcome::COMPLETED : Outcome::SUSPENDED);
      co_return;
    }
    co_await WaitSeconds{POLL_SECONDS};
    waited += POLL_SECONDS;
  }
}

}  // namespace

void Watch(Component& owner, std::function<void(Outcome)> done) {
  Component* ads = link::Find(owner.world(), "AdsManager");
  if (!ads || !ads->typeInfo() || !ads->typeInfo()->FindOperation("LoadNonRewardedAd")) {
    Log::Info("video offer: no ad service in this program; not available");
    // Posted rather than called here, so `done` does not run inside the caller's own call to
    // Watch.
    owner.world().Post([done = std::move(done)] { done(Outcome::NOT_AVAILABLE); });
    return;
  }
  owner.StartSequence(LoadAndShow(Ref<Component>(ads)));
  owner.StartSequence(AwaitOutcome(Ref<Component>(ads), std::move(done)));
}

}  // namespace bh::video
