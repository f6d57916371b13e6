/*
 * Shows what a run earned, lets a watched video double its diamonds, and on closing adds the
 * diamonds and bonus lives to the player record. The run state's gem count is the one source:
 * WritePrice shows it, viewStart doubles it, and Closing banks it, so a doubling counts only if it
 * comes before the close. Three flags keep the order: watching_ allows one video at a time,
 * doubled_ one reward, and banked_ one payout. A video that stops midway leads to the continue
 * window, whose RePlay starts viewStart again.
 */
#include "menus/ResultWindow.h"

#include "menus/VideoOffer.h"
#include "online/DatabaseManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"
#include "player/MainStatusManager.h"
#include "player/PlayerCondition.h"
#include "stage/MissionManager.h"
#include "stage/ScoreManager.h"
#include "stage/StageContext.h"

namespace bh {

namespace {

// False for a null manager, so a true answer also tells Closing that the pointer can be used.
bool IsBonus(const MainStatusManager* m) { return m && m->chapter >= 100; }

}  // namespace

void ResultWindow::Awake() {
  SimpleWindow::Awake();
  if (!pc)
    if (GameObject* root = stage::StageRootOr(world(), nullptr)) pc.Reset(root->GetComponent<PlayerCondition>());
}

// Bonus chapters and stage 1 of chapter 1 show no stars. With no status manager the answer is
// false and the stars stay.
bool ResultWindow::NoMissionStars() const {
  const MainStatusManager* m = MainStatusManager::Instance;
  return IsBonus(m) || (m && m->chapter == 1 && m->stage == 1);
}

// Fills in the score and mission managers from the run state's own object where they are unset. It
// relies on Awake having found pc.
void ResultWindow::Start() {
  if (PlayerCondition* c = pc.get()) {
    if (!scm) scm.Reset(c->GetComponent<ScoreManager>());
    if (!mm) mm.Reset(c->GetComponent<MissionManager>());
  }
  if (NoMissionStars())
    if (GameObject* s = missionStar.get()) s->SetActive(false);
}

// Writes the run's coins and diamonds, not the player's totals. It is called again after the
// doubling so the text matches what will be banked.
void ResultWindow::WritePrice() {
  const PlayerCondition* c = pc.get();
  Text* t = priceText.get();
  if (!c || !t) return;
  // Japanese puts a full-width colon between label and figure, English a colon and a space.
  const std::string colon = Localize("VALUE_SEPARATOR");
  t->text = Localize("COIN") + colon + std::to_string(c->coin) + "\n" + Localize("DIAMOND") + colon + std::to_string(c->gem);
}

// Reads the missions at the moment of opening, when the run has ended. Only earned stars get a new
// sprite; the others keep the one they have.
void ResultWindow::OpenReWindow() {
  SimpleWindow::OpenWindow();
  WritePrice();
  if (NoMissionStars()) return;
  const MissionManager* missions = mm.get();
  if (!missions) return;
  const bool got[] = {missions->mission_1, missions->mission_2, missions->mission_3};
  Image* stars[] = {star1.get(), star2.get(), star3.get()};
  for (int i = 0; i < 3; ++i)
    if (got[i] && stars[i]) stars[i]->sprite = gotStarImage;
}

void ResultWindow::CloseReWindow() {
  if (banked_) return;  // the window is already closing: a second tap banks nothing more
  banked_ = true;
  SimpleWindow::CloseWindow();
  // The rest runs as a sequence because the load waits for the closing window.
  StartSequence(Closing());
}

// Banks first and waits afterwards, so the record is saved before the menu load begins. If the
// record or the run state is missing nothing is added, but the menu still loads.
Sequence ResultWindow::Closing() {
  DatabaseManager* db = DatabaseManager::Instance;
  PlayerData* record = db && db->playerData ? &*db->playerData : nullptr;
  const PlayerCondition* c = pc.get();
  if (!record || !c) {
    Log::Warning("result window: no player record or run state; nothing banked");
  } else {
    record->gem += c->gem;
    // Diamonds are saved apart from lives: each save call covers its own figure.
    record->SaveGem();
    // No bound here: the lives counter clamps to ten when it next runs.
    record->life += (scm ? scm->totalPoint : 0) / LIFE_UP_SCORE;
    record->SaveLife();
  }
  // Set before the load, as in the give-up of a bonus stage, so the flag is there when the UI
  // scene starts.
  if (MainStatusManager* m = MainStatusManager::Instance; IsBonus(m)) m->isBackFromBonusStage = true;
  co_await WaitSeconds{CLOSE_DELAY};
  world().LoadSceneAsync("UI", LoadSceneMode::Single);
}

// Starts the video unless one is running, the reward was already given, or the run is banked. The
// loading overlay goes up before Watch, so the callback's EndLoad comes after it even if the
// outcome arrives at once.
void ResultWindow::viewStart() {
  if (watching_ || doubled_ || banked_) return;
  watching_ = true;
  StartLoad();
  Ref<ResultWindow> self(this);
  video::Watch(*this, [self](video::Outcome outcome) {
    // The video can outlast the window, so the callback looks it up again and gives up when it is
    // gone.
    ResultWindow* w = self.get();
    if (!w) return;
    // Cleared for every outcome; otherwise RePlay after a stopped video would be turned away.
    w->watching_ = false;
    // A video that ends after the close grants nothing, because the diamonds have already been
    // added to the record.
    if (outcome == video::Outcome::COMPLETED && !w->banked_) {
      if (GameObject* b = w->rewardButton.get()) b->SetActive(false);
      w->doubled_ = true;
      // Doubles the run's count, not the record: 7 diamonds become 14 here, and Closing later adds
      // the 14.
      if (PlayerCondition* c = w->pc.get()) c->gem *= 2;
      w->WritePrice();
    } else if (outcome == video::Outcome::SUSPENDED) {
      w->OpenCoWindow();
    } else if (outcome == video::Outcome::NOT_AVAILABLE) {
      if (Text* t = w->videoNotice.get()) t->text = Localize("VIDEO_NOT_AVAILABLE_MESSAGE");
    }
    w->EndLoad();
  });
}

void ResultWindow::OpenCoWindow() {
  if (SimpleWindow* co = ani_co.get()) co->OpenWindow();
}

void ResultWindow::CloseCoWindow() {
  if (SimpleWindow* co = ani_co.get()) co->CloseWindow();
}

// Closes the continue window first, so it doesn't stand in front of the new video. viewStart makes
// its own checks and may decline.
void ResultWindow::RePlay() {
  CloseCoWindow();
  viewStart();
}

void ResultWindow::StartLoad() {
  if (Animator* a = load_ani.get()) a->SetBool("Loading", true);
}

void ResultWindow::EndLoad() {
  if (Animator* a = load_ani.get()) a->SetBool("Loading", false);
}

// The three flags stay unlisted, as they are state of one showing and start false.
void ResultWindow::Reflect(TypeBuilder<ResultWindow>& b) {
  ReflectWindow(b);
  b.Field("StageName", &ResultWindow::StageName)
      .Field("priceText", &ResultWindow::priceText)
      .Field("rewardButton", &ResultWindow::rewardButton)
      .Field("videoNotice", &ResultWindow::videoNotice)
      .Field("missionStar", &ResultWindow::missionStar)
      .Field("star1", &ResultWindow::star1)
      .Field("star2", &ResultWindow::star2)
      .Field("star3", &ResultWindow::star3)
      .Field("gotStarImage", &ResultWindow::gotStarImage)
      .Field("confWindow", &ResultWindow::confWindow)
      .Field("pc", &ResultWindow::pc)
      .Field("scm", &ResultWindow::scm)
      .Field("mm", &ResultWindow::mm)
      .Field("ani_co", &ResultWindow::ani_co)
      .Field("load_ani", &ResultWindow::load_ani)
      .Operation("OpenReWindow", &ResultWindow::OpenReWindow)
      .Operation("CloseReWindow", &ResultWindow::CloseReWindow)
      .Operation("viewStart", &ResultWindow::viewStart)
      .Operation("OpenCoWindow", &ResultWindow::OpenCoWindow)
      .Operation("CloseCoWindow", &ResultWindow::CloseCoWindow)
      .Operation("RePlay", &ResultWindow::RePlay)
      .Operation("StartLoad", &ResultWindow::StartLoad)
      .Operation("EndLoad", &ResultWindow::EndLoad);
}

}  // namespace bh
