/*
 * Imitates a video ad service with generated UI. Initialize, Load and Show must succeed in that
 * order, since each checks state left by the one before: the initialized flag, then the set of
 * loaded placements. Show builds a player whose component counts the time and calls its end
 * callback once, either when the length is reached or when the close button is pressed; Finish
 * then reports the outcome. Listener calls are posted through Later, and the banner lives apart
 * from the player with its own root.
 */
#include "platform/services/LocalVideoAds.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/LocalScreen.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace bh {

const char* ToString(AdsShowCompletionState s) noexcept {
  switch (s) {
    case AdsShowCompletionState::COMPLETED: return "COMPLETED";
    case AdsShowCompletionState::SKIPPED: return "SKIPPED";
    case AdsShowCompletionState::UNKNOWN: break;
  }
  return "UNKNOWN";
}

namespace {

bool KnownPlacement(const std::string& p) {
  return std::find(std::begin(LocalVideoAds::PLACEMENTS), std::end(LocalVideoAds::PLACEMENTS), p) !=
         std::end(LocalVideoAds::PLACEMENTS);
}

// The "video": bouncing squares over a slowly turning colour, the seconds left, a close button.
class LocalAdPlayer : public Component {
 public:
  float length = 5.0f;
  float elapsed = 0.0f;
  Text* countdown = nullptr;
  Image* backdrop = nullptr;
  std::vector<RectTransform*> shapes;
  std::function<void(bool toTheEnd)> onEnd;

  void Update() override {
    // The end callback marks a running video, so once End has taken it the animation and the clock
    // stand still.
    if (!onEnd) return;
    elapsed += world().time().deltaTime;
    const float t = elapsed;
    if (backdrop) backdrop->color = {0.15f + 0.1f * std::sin(t * 1.3f), 0.1f, 0.25f + 0.1f * std::cos(t), 1};
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      // Each shape gets its own speed factor, 1.0, 1.7 and 2.4 for three shapes, so their paths
      // differ.
      const float k = 1.0f + static_cast<float>(i) * 0.7f;
      shapes[i]->anchoredPosition = {320.0f * std::sin(t * k), 420.0f * std::cos(t * k * 0.8f)};
    }
    // Rounding up keeps the last second visible: with a length of 5, an elapsed 4.2 still shows 1,
    // and 0 appears only when the time is up. The clamp stops a long frame from giving a negative
    // number.
    const int left = static_cast<int>(std::ceil(std::max(0.0f, length - elapsed)));
    if (countdown) countdown->SetText(std::to_string(left));
    if (elapsed >= length) End(true);
  }
  void End(bool toTheEnd) {
    // Moving the callback to a local and clearing the member first makes a second End do nothing.
    // It also keeps the function alive while it runs, although it destroys the object that owns
    // this component.
    auto done = std::move(onEnd);
    onEnd = nullptr;
    if (done) done(toTheEnd);
  }
};

}  // namespace

LocalVideoAds::LocalVideoAds(World& world, Options options) : world_(world), options_(options) {}

LocalVideoAds::~LocalVideoAds() = default;

GameObject* LocalVideoAds::player() const { return player_.get(); }
GameObject* LocalVideoAds::banner() const { return banner_.get(); }
bool LocalVideoAds::bannerShown() const { return banner_.get() && banner_.get()->activeSelf(); }

void LocalVideoAds::Later(std::function<void()> fn, float delay) {
  // The fault is read when an answer is queued, so one already posted still arrives. State changes
  // made inside the dropped function are lost too: under this fault neither an initialization nor
  // a load takes effect.
  if (options_.fault == ServiceFault::NeverAnswer) return;
  // A negative delay, the default, stands for the configured latency; callers pass 0 to skip it.
  world_.Post(std::move(fn), delay < 0 ? options_.latencySeconds : delay);
}

void LocalVideoAds::Initialize(const std::string& gameId, bool testMode, AdsListener listener) {
  Log::Info("local ads: initialize game " + gameId + (testMode ? " (test mode)" : ""));
  if (options_.fault == ServiceFault::Fail || gameId.empty()) {
    const std::string why = gameId.empty() ? "no game identifier" : "initialization refused (fault setting)";
    Later([listener, why] { if (listener.initializationFailed) listener.initializationFailed("INTERNAL_ERROR", why); });
    return;
  }
  // The flag is set together with the answer, so a Load made right after Initialize, before the
  // latency has passed, still fails with INITIALIZE_FAILED.
  Later([this, listener] {
    initialized_ = true;
    if (listener.initializationComplete) listener.initializationComplete();
  });
}

void LocalVideoAds::Load(const std::string& placement, AdsListener listener) {
  std::string error, message;
  // The first reason that applies wins: an unknown placement on an uninitialized service reports
  // INITIALIZE_FAILED. The verdict is fixed at the call and only delivered later.
  if (!initialized_) error = "INITIALIZE_FAILED", message = "the service is not initialized";
  else if (!KnownPlacement(placement)) error = "INVALID_ARGUMENT", message = "unknown placement";
  else if (options_.fault == ServiceFault::Fail) error = "NO_FILL", message = "no ad to show (fault setting)";
  Later([this, placement, listener, error, message] {
    if (!error.empty()) {
      if (listener.failedToLoad) listener.failedToLoad(placement, error, message);
      return;
    }
    // Marked just before the listener hears of it, so adLoaded may call Show directly.
    loaded_.insert(placement);
    if (listener.adLoaded) listener.adLoaded(placement);
  });
}

void LocalVideoAds::Show(const std::string& placement, AdsListener listener) {
  std::string error;
  if (player_.get()) error = "ALREADY_SHOWING";
  else if (!loaded_.count(placement)) error = "NOT_READY";
  if (!error.empty()) {
    Later([placement, listener, error] {
      if (listener.showFailure) listener.showFailure(placement, error, "the placement cannot be shown");
    });
    return;
  }
  // A load pays for one show, and it is spent at the start: a video closed early needs a new Load
  // as well.
  loaded_.erase(placement);

  GameObject& root = screen::Overlay(world_, "LocalAdPlayer");
  GameObject& back = screen::Panel(root, "Video", {0, 0}, {1, 1}, {0.15f, 0.1f, 0.3f, 1});
  auto& p = root.AddComponent<LocalAdPlayer>();
  p.length = options_.videoSeconds;
  p.backdrop = back.GetComponent<Image>();
  const Color colours[] = {{0.95f, 0.75f, 0.2f, 1}, {0.3f, 0.85f, 0.95f, 1}, {0.95f, 0.4f, 0.55f, 1}};
  for (int i = 0; i < 3; ++i) {
    GameObject& s = screen::Panel(back, "Shape" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f}, colours[i]);
    auto* r = s.GetComponent<RectTransform>();
    // Both anchors sit on the centre point and span nothing, so the size delta is the whole size:
    // 160, 130 and 100 units.
    r->sizeDelta = {160.0f - 30.0f * static_cast<float>(i), 160.0f - 30.0f * static_cast<float>(i)};
    // Shapes drift across the whole screen and would otherwise swallow presses meant for the close
    // button.
    s.GetComponent<Image>()->raycastTarget = false;
    p.shapes.push_back(r);
  }
  screen::Label(back, "Title", {0.05f, 0.88f}, {0.75f, 0.96f}, Localize("AD_PLAYER_TITLE"), 48, TextAnchor::MiddleLeft);
  screen::Label(back, "Placement", {0.05f, 0.02f}, {0.95f, 0.08f}, placement, 32, TextAnchor::MiddleLeft,
                {1, 1, 1, 0.6f});
  p.countdown = &screen::Label(back, "Countdown", {0.3f, 0.4f}, {0.7f, 0.6f}, "", 200);
  screen::TextButton(back, "Close", {0.82f, 0.89f}, {0.96f, 0.96f}, "×", {0, 0, 0, 0.6f}, [this] { PressClose(); });
  player_.Reset(&root);

  // A Ref is captured instead of a raw pointer, so the end callback can check that the player
  // still exists before destroying it.
  Ref<GameObject> shown(&root);
  p.onEnd = [this, placement, listener, shown](bool toTheEnd) {
    if (GameObject* g = shown.get()) world_.Destroy(g);
    Finish(placement, toTheEnd ? AdsShowCompletionState::COMPLETED : AdsShowCompletionState::SKIPPED, listener);
  };
  // Queued before anything can end the video, so the start is posted ahead of the completion even
  // when the next line closes the player at once.
  Later([placement, listener] { if (listener.showStart) listener.showStart(placement); }, 0.0f);
  // This has to stay last: PressClose finds the player through player_, and End does nothing until
  // onEnd is set.
  if (options_.fault == ServiceFault::Cancel) PressClose();
}

void LocalVideoAds::PressClose() {
  if (GameObject* g = player_.get())
    if (auto* p = g->GetComponent<LocalAdPlayer>()) p->End(false);
}

void LocalVideoAds::Finish(const std::string& placement, AdsShowCompletionState state, const AdsListener& listener) {
  Log::Info(std::string("local ads: ") + placement + " ended " + ToString(state));
  Later([placement, state, listener] { if (listener.showComplete) listener.showComplete(placement, state); }, 0.0f);
}

void LocalVideoAds::BannerSetPosition(BannerPosition position) {
  // The position is remembered even with no banner built; BannerShow applies it when it creates
  // one.
  bannerPosition_ = position;
  PlaceBanner();
}

void LocalVideoAds::PlaceBanner() {
  GameObject* g = banner_.get();
  if (!g) return;
  // The strip is the only child made directly under the banner root, hence index 0.
  GameObject* strip = g->childCount() > 0 ? g->GetChild(0) : nullptr;
  if (!strip) return;
  auto* r = strip->GetComponent<RectTransform>();
  const bool top = bannerPosition_ == BannerPosition::TOP_CENTER;
  // Either way the strip takes 7% of the height: 0.93 to 1 at the top, 0 to 0.07 at the bottom.
  r->anchorMin = {0.0f, top ? 0.93f : 0.0f};
  r->anchorMax = {1.0f, top ? 1.0f : 0.07f};
}

void LocalVideoAds::BannerShow(const std::string& placement) {
  if (!initialized_ || !KnownPlacement(placement)) {
    Log::Warning("local ads: banner " + placement + " cannot be shown (not initialized or unknown placement)");
    return;
  }
  if (!banner_.get()) {
    // One step below the default overlay order, 999 against 1000, so a playing video covers the
    // banner.
    GameObject& root = screen::Overlay(world_, "LocalAdBanner", screen::OVERLAY_SORTING_ORDER - 1);
    GameObject& strip = screen::Panel(root, "Strip", {0, 0}, {1, 0.07f}, {0.98f, 0.9f, 0.55f, 1});
    screen::Label(strip, "Text", {0, 0}, {1, 1}, Localize("AD_BANNER_TEXT") + "  (" + placement + ")", 36,
                  TextAnchor::MiddleCenter, {0.2f, 0.15f, 0.05f, 1});
    banner_.Reset(&root);
    PlaceBanner();
  }
  // Hiding only deactivates the root, so a later show reuses the same objects.
  banner_.get()->SetActive(true);
}

void LocalVideoAds::BannerHide() {
  if (GameObject* g = banner_.get()) g->SetActive(false);
}

}  // namespace bh
