/*
 * Plays a store review flow locally: a request hands out a numbered flow id, a launch that carries
 * such an id builds the star window, and Send or Not now closes it through End. Callbacks go
 * through Later, so callers are answered after the latency and not from inside their own call. The
 * window reference doubles as the busy flag: while it is set, another launch is refused.
 */
#include "platform/services/LocalStoreReview.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/LocalScreen.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh {

GameObject* LocalStoreReview::window() const { return window_.get(); }

void LocalStoreReview::Later(std::function<void()> fn) {
  // Dropping the function here silences every answer, including the one due after a window has
  // been closed.
  if (options_.fault == ServiceFault::NeverAnswer) return;
  world_.Post(std::move(fn), options_.latencySeconds);
}

void LocalStoreReview::RequestReviewFlow(std::function<void(const ReviewInfo&, int)> done) {
  if (options_.fault == ServiceFault::Fail) {
    Later([done] { done({}, ERROR_UNAVAILABLE); });
    return;
  }
  ReviewInfo info{"review-" + std::to_string(++requests_)};
  Later([done, info] { done(info, 0); });
}

void LocalStoreReview::LaunchReviewFlow(const ReviewInfo& info, std::function<void(int)> done) {
  // Only the prefix of the id is compared, so its number is not matched to a request. Refusing
  // while a window is up keeps the waiting callback from being overwritten.
  if (info.flowId.rfind("review-", 0) != 0 || window_.get()) {
    Later([done] { done(ERROR_INVALID_REQUEST); });
    return;
  }
  if (options_.fault == ServiceFault::Cancel) {
    Later([done] { done(ERROR_CANCELLED); });
    return;
  }
  pendingDone_ = std::move(done);
  stars_ = 0;
  GameObject& root = screen::Overlay(world_, "LocalStoreReview");
  GameObject& dim = screen::Panel(root, "Dim", {0, 0}, {1, 1}, {0, 0, 0, 0.7f});
  GameObject& box = screen::Panel(dim, "Box", {0.08f, 0.35f}, {0.92f, 0.65f}, {0.97f, 0.97f, 0.97f, 1});
  const Color ink{0.1f, 0.1f, 0.15f, 1};
  screen::Label(box, "Title", {0.05f, 0.72f}, {0.95f, 0.94f}, Localize("REVIEW_WINDOW_TITLE"), 48,
                TextAnchor::MiddleCenter, ink);
  GameObject& row = screen::Panel(box, "Stars", {0.1f, 0.4f}, {0.9f, 0.68f}, Color::Clear());
  for (int i = 0; i < 5; ++i) {
    // Each star owns a fifth of the row less a margin of 0.01 per side: i = 2 gives x0 = 0.4 and a
    // button from 0.41 to 0.59.
    const float x0 = static_cast<float>(i) / 5.0f;
    screen::TextButton(row, "Star" + std::to_string(i + 1), {x0 + 0.01f, 0}, {x0 + 0.19f, 1}, "★",
                       {0.8f, 0.8f, 0.82f, 1}, [this, i] { PressStar(i + 1); });
  }
  screen::TextButton(box, "NotNow", {0.06f, 0.07f}, {0.47f, 0.3f}, Localize("REVIEW_WINDOW_LATER"),
                     {0.55f, 0.55f, 0.6f, 1}, [this] { PressNotNow(); });
  screen::TextButton(box, "Send", {0.53f, 0.07f}, {0.94f, 0.3f}, Localize("REVIEW_WINDOW_SEND"),
                     {0.2f, 0.45f, 0.8f, 1}, [this] { PressSend(); });
  window_.Reset(&root);
}

void LocalStoreReview::PressStar(int n) {
  stars_ = n;
  ShowStars();
}

void LocalStoreReview::ShowStars() {
  GameObject* w = window_.get();
  if (!w) return;
  // The path below repeats the object names given in LaunchReviewFlow, so both must change
  // together. With three stars chosen, Star1 to Star3 turn gold and the rest grey.
  for (int i = 1; i <= 5; ++i)
    if (GameObject* s = world_.Find("LocalStoreReview/Dim/Box/Stars/Star" + std::to_string(i)))
      if (auto* img = s->GetComponent<Image>())
        img->color = i <= stars_ ? Color{0.98f, 0.75f, 0.15f, 1} : Color{0.8f, 0.8f, 0.82f, 1};
}

void LocalStoreReview::PressSend() { End(stars_ > 0 ? std::to_string(stars_) + " stars sent" : "sent without stars"); }
void LocalStoreReview::PressNotNow() { End("not now"); }

void LocalStoreReview::End(const std::string& how) {
  GameObject* w = window_.get();
  if (!w) return;
  world_.Destroy(w);
  window_.Reset(nullptr);
  Log::Info("local review: " + how);
  // The callback is taken out and the member cleared before the answer is posted, so a new launch
  // can store its own callback meanwhile.
  auto done = std::move(pendingDone_);
  pendingDone_ = nullptr;
  Later([done] { if (done) done(0); });
}

}  // namespace bh
