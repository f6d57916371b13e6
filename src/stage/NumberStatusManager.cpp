// The zero-time rule fires on a frame whose clock reads 0:00 (timer below 1). A frame that
// carries the clock past zero at once still counts as such a frame, so the stage always ends.
#include "stage/NumberStatusManager.h"

#include <cmath>
#include <cstdio>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Widgets.h"
#include "player/MainStatusManager.h"
#include "player/PlayerCondition.h"
#include "player/TateMain.h"
#include "stage/ScoreManager.h"
#include "stage/SoundManager.h"
#include "stage/StageContext.h"

namespace bh {

namespace {
constexpr int BONUS_STAGE_CHAPTER_NUM = 101;
constexpr int SCORE_PAD_LIMIT = 100000;
}  // namespace

std::string NumberStatusManager::FormatClock(float timer) {
  // Clamped first, so the floor calls below never see a negative time.
  const float t = timer < 0.0f ? 0.0f : timer;
  const int minutes = static_cast<int>(std::floor(t / 60.0f));
  const int secs = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  // The fixed leading 0 gives two digits for minutes 0 to 9; 59.9 s gives 0 and 59, shown as
  // 00:59.
  return "0" + std::to_string(minutes) + (secs < 10 ? ":0" : ":") + std::to_string(secs);
}

std::string NumberStatusManager::FormatScore(int points) {
  // Only 0 to 99999 reach the buffer, so six digits and the terminator fit: 1234 becomes 001234.
  if (points >= SCORE_PAD_LIMIT || points < 0) return std::to_string(points);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%06d", points);
  return buf;
}

// The starting value is taken as soon as the scene's values are in, so that a reader that
// sets the clock before the first frame sees its own values.
void NumberStatusManager::Awake() { stageTime_ = timer; }

void NumberStatusManager::Start() {
  const MainStatusManager* m = MainStatusManager::Instance;
  // Both values are set together so that GetClearTime still starts from 0.
  if (m && m->chapter == BONUS_STAGE_CHAPTER_NUM && m->debugStage()) stageTime_ = timer = DEBUG_BONUS_STAGE_TIME;
  // Looks for a run state only if the scene did not assign one.
  if (!pc) pc.Reset(PlayerCondition::On(stage::StageRootOr(world(), nullptr)));
  if (PlayerCondition* p = pc.get()) score_.Reset(p->GetComponent<ScoreManager>());
  else Log::Warning("NumberStatusManager: no run state set; the clock runs without one");
}

// Uses the ScoreManager cached by Start and otherwise looks on the run state's object, so a read
// before Start can also find the score.
int NumberStatusManager::totalScore() const {
  if (const ScoreManager* s = score_.get()) return s->totalPoint;
  const PlayerCondition* p = pc.get();
  const ScoreManager* s = p ? p->GetComponent<ScoreManager>() : nullptr;
  return s ? s->totalPoint : totalScore_;
}

// Starting at 180 with 54.5 left gives 125.5, returned as 125. The timer is not stopped at zero,
// so the result can exceed the starting value.
int NumberStatusManager::GetClearTime() const { return static_cast<int>(std::trunc(stageTime_ - timer)); }

void NumberStatusManager::Update() {
  PlayerCondition* p = pc.get();
  // The clock stands still while isPose is set; without a run state it keeps running.
  if (!p || !p->isPose) timer -= world().time().deltaTime;
  // At 125.5 s left, fraction is 2 (whole minutes), countTime 126 and seconds 5. Unlike the
  // displayed clock these are not clamped, so they can go negative.
  fraction = std::floor(timer / 60.0f);
  countTime = std::ceil(timer);
  seconds = std::floor(std::fmod(timer, 60.0f));
  if (Text* t = time.get()) t->SetText(FormatClock(timer));
  if (Text* s = score.get()) s->SetText(FormatScore(totalScore()));
  // The sound flag makes the warning start once, on the first frame with the timer strictly below
  // midTime: with midTime 30, 30.0 does not start it and 29.9 does.
  if (!sound && midTime > timer) {
    sound = true;
    StartSequence(Warning());
  }
  // Called again on every frame below 1, so ZeroTime itself must keep its one-time steps from
  // repeating.
  if (timer < 1.0f) ZeroTime();
}

void NumberStatusManager::ZeroTime() {
  PlayerCondition* p = pc.get();
  // Returns before timeUp is set, so the rule can still take effect once a run state is present.
  if (!p) return;
  if (!notLimit) {
    if (timeUp) return;
    // Set before the character is looked up, so the log warning below appears once and not on
    // every frame.
    timeUp = true;
    // The character is expected as child 1 of the run state's object.
    GameObject* player = p->gameObject().GetChild(1);
    TateMain* tate = player ? player->GetComponent<TateMain>() : nullptr;
    if (tate) tate->Death();
    else Log::Warning("NumberStatusManager: time is up but there is no player character to end the run");
    return;
  }
  // The drain repeats each frame, scaled by frame time: a 0.02 s frame takes 1.6. Only the goal
  // flag below is guarded to be set once.
  p->enegy -= NO_LIMIT_ENEGY_DRAIN * world().time().deltaTime;
  if (!timeUp) {
    timeUp = true;
    p->isGoal = true;
  }
}

void NumberStatusManager::PlayTimeUp() {
  PlayerCondition* p = pc.get();
  if (SoundManager* s = p ? p->GetComponent<SoundManager>() : nullptr) s->TimeUp();
}

// Runs as a sequence across frames: the sound plays at once, then about 0.6 s and 1.2 s later. The
// shaking starts with the first beep and is not switched off here.
Sequence NumberStatusManager::Warning() {
  PlayTimeUp();
  if (Text* t = time.get())
    if (Animator* a = t->GetComponent<Animator>()) a->SetBool("Shake", true);
  if (Animator* a = buttonAni.get()) a->SetBool("Shake", true);
  co_await WaitSeconds{WARNING_BEEP_INTERVAL};
  PlayTimeUp();
  co_await WaitSeconds{WARNING_BEEP_INTERVAL};
  PlayTimeUp();
}

// clearTime is computed from stageTime and timer, so its setter ignores writes; change those two
// values instead.
void NumberStatusManager::Reflect(TypeBuilder<NumberStatusManager>& b) {
  b.Field("time", &NumberStatusManager::time)
      .Field("score", &NumberStatusManager::score)
      .Field("notLimit", &NumberStatusManager::notLimit)
      .Field("timer", &NumberStatusManager::timer)
      .Property<float>(
          "stageTime", [](const NumberStatusManager& n) { return n.stageTime_; },
          [](NumberStatusManager& n, const float& v) { n.stageTime_ = v; })
      .Field("countTime", &NumberStatusManager::countTime)
      .Field("fraction", &NumberStatusManager::fraction)
      .Field("seconds", &NumberStatusManager::seconds)
      .Field("timeUp", &NumberStatusManager::timeUp)
      .Field("midTime", &NumberStatusManager::midTime)
      .Field("sound", &NumberStatusManager::sound)
      .Field("buttonAni", &NumberStatusManager::buttonAni)
      .Field("pc", &NumberStatusManager::pc)
      .Property<int>(
          "totalScore", [](const NumberStatusManager& n) { return n.totalScore(); },
          [](NumberStatusManager& n, const int& v) { n.totalScore_ = v; })
      .Property<int>(
          "clearTime", [](const NumberStatusManager& n) { return n.GetClearTime(); },
          [](NumberStatusManager&, const int&) {});
}

}  // namespace bh
