/*
 * Runs the tutorial as a state machine on `progress`. Update polls flight, landing, health and
 * midpoints through StepRules, while Click, pointDown and pointUp answer the player's input;
 * GameSet and Hosei jump to a fixed step from outside. A freeze stores the flight direction and
 * animation speed that a later press puts back, so the two must stay paired. `count` is a short
 * frame delay shared by the window shake and the launch steps.
 */
#include "menus/TutorialManager.h"

// The step counter runs 0 → 34; the goal sets it back to 30 for the closing messages.
// Every frame first settles what the knob may do at this step (whether a launch is refused
// here), then applies the step's rule. Taps on the message window (`Click`) and the knob's
// press and release (`pointDown`, `pointUp`, bound in the scene before the knob's own
// release) move the steps on; the release's handler disarms the knob, which runs under the
// tutorial's rules, when the step refuses the launch, so that its own release cancels.

#include <cmath>
#include <string>

#include "menus/ResultWindow.h"
#include "menus/TutorialEnemy.h"
#include "online/SimpleWindow.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/LineRenderer.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCondition.h"
#include "player/RocketAction_Tate.h"
#include "player/RocketButton.h"
#include "player/RocketButtonTutorial.h"
#include "player/TateMain.h"
#include "stage/MidPointManager.h"
#include "platform/core/WorldStatics.h"

namespace bh {

// Static, so shared by every instance. Start reads them: a negative progressSave means a fresh
// tutorial, while zero or more resumes at that step and position.
Vec3 TutorialManager::playerPositionSave{0, 0, 0};
int TutorialManager::progressSave = -1;
namespace {
// The bool exists only for its initialiser, which registers both statics before use. The values
// passed repeat the initial ones above, so change them together.
[[maybe_unused]] const bool setAside = RegisterWorldStatic(TutorialManager::playerPositionSave, Vec3{0, 0, 0}) &&
                      RegisterWorldStatic(TutorialManager::progressSave, -1);
}  // namespace

namespace {
// Angles in radians, like `nowr` and `rot`. Each window is 0.16 wide, centred on 3.96 and 5.24.
constexpr float FIRST_LAUNCH_LO = 3.88f, FIRST_LAUNCH_HI = 4.04f;
constexpr float CLING_LAUNCH_LO = 5.16f, CLING_LAUNCH_HI = 5.32f;
constexpr float FIRST_FREEZE_Y = 4.0f;
constexpr float CLING_FREEZE_Y = 9.2f;
constexpr float GUIDE_LINE_Y = 27.665f;
constexpr float AIM_OFFSET = 3.12f;
constexpr float TAUGHT_ENERGY = 8.0f;  ///< per second, once the free lessons begin

std::string MessageKey(int k) { return "TUTORIAL_MESSAGE" + std::to_string(k); }
}  // namespace

void TutorialManager::Start() {
  if (GameObject* p = player.get()) {
    tate_.Reset(p->GetComponent<TateMain>());
    rocket_.Reset(p->GetComponent<RocketAction_Tate>());
    playerAnim_.Reset(p->GetComponent<Animator>());
  }
  pc_.Reset(GetComponent<PlayerCondition>());
  line_.Reset(GetComponent<LineRenderer>());
  if (Text* t = winMessage.get()) {
    // The window is found by its place in the hierarchy: three levels above the message text, with
    // the backdrop as child 0 and the panel as child 2. Reordering those children in the scene
    // hides the wrong parts.
    if (GameObject* w = t->gameObject().Ancestor(3)) {
      window_.Reset(w);
      windowAnim_.Reset(w->GetComponent<Animator>());
      backdrop_.Reset(w->GetChild(0));
      panel_.Reset(w->GetChild(2));
    }
  }
  if (!pc_ || !tate_ || !rocket_ || !rb || !window_) Log::Error("TutorialManager: missing run state, player, knob or message window");
  if (RocketButton* k = rb.get()) k->SetRules(RocketButtonTutorial::Get());
  SetButtonRock(true);
  if (GameObject* g = firstGide.get()) g->SetActive(false);
  if (GameObject* g = secoundGide.get()) g->SetActive(false);
  HideGuideLine();
  SetLaunchRefused(true);
  if (PlayerCondition* pc = pc_.get()) pc->consEnegy = 0.0f;
  if (progressSave < 0) {
    ShowText(winMessage.get(), MessageKey(1));
    return;
  }
  progress = progressSave;
  // The position is restored before Click, because a step resumed at 16 or 19 draws its guide line
  // from the player's x.
  if (GameObject* p = player.get()) p->transform().SetPosition(playerPositionSave);
  // The scene opens on the welcome window; a resumed step opens what it needs itself (a step
  // whose tap does nothing would otherwise leave an empty window over the knob).
  CloseWindow();
  // Replays the tap that leaves the saved step: with progressSave 14 it starts the enemy's attack
  // and moves to 15.
  Click();
}

// Without a PlayerCondition both this and Flying answer false.
bool TutorialManager::Airborne() const { return pc_ && !pc_->isGround; }

bool TutorialManager::Flying() const { return pc_ && pc_->isRocket; }

Vec3 TutorialManager::PlayerPosition() const {
  const GameObject* p = player.get();
  return p ? p->transform().position() : Vec3{0, 0, 0};
}

void TutorialManager::SetAnimSpeed(float s) {
  if (Animator* a = playerAnim_.get()) a->SetSpeed(s);
}

void TutorialManager::SetLaunchRefused(bool v) { launchRefused_ = v; }

void TutorialManager::SetButtonRock(bool v) {
  if (PlayerCondition* pc = pc_.get()) pc->isButtonRock = v;
}

// The key is kept so that RefreshTexts can look it up again. Any label other than winMessage is
// stored as the easy mode text, so a third label would need a key of its own.
void TutorialManager::ShowText(Text* t, std::string key) {
  if (!t) return;
  t->SetText(Localize(key));
  if (t == winMessage.get()) messageKey_ = std::move(key);
  else easyModeKey_ = std::move(key);
}

void TutorialManager::RefreshTexts() {
  // The text table may arrive after a message was shown: look the key up again until it has.
  if (Text* t = winMessage.get(); t && t->text.empty() && !messageKey_.empty()) t->SetText(Localize(messageKey_));
  if (Text* t = easyModeText.get(); t && t->text.empty() && !easyModeKey_.empty()) t->SetText(Localize(easyModeKey_));
}

// Changes the text but does not activate the window; a caller that may find it closed uses
// OpenWindow or activates it first.
void TutorialManager::ShowMessage(int k) {
  ShowText(winMessage.get(), MessageKey(k));
  if (Animator* a = windowAnim_.get()) a->SetBool("Shake", true);
  // Two updates of shaking: the first takes count to 1, the second to 0, where Update clears
  // "Shake".
  count = 2;
}

// Used in three forms: everything shown, the message without backdrop and panel while the knob is
// in use, and everything hidden.
void TutorialManager::SetWindowParts(bool window, bool parts) {
  if (GameObject* w = window_.get()) w->SetActive(window);
  if (GameObject* b = backdrop_.get()) b->SetActive(parts);
  if (GameObject* p = panel_.get()) p->SetActive(parts);
}

void TutorialManager::OpenWindow(int k) {
  SetWindowParts(true, true);
  ShowMessage(k);
}

void TutorialManager::CloseWindow() { SetWindowParts(false, false); }

// Call it once per freeze. A second call would store the already stopped speed 0 in `anisp`, and
// the later restore would leave the animation standing. It also zeroes the direction, so a caller
// that needs it must copy it first.
void TutorialManager::Freeze(int k) {
  if (RocketAction_Tate* r = rocket_.get()) r->direction = {0, 0};
  if (GameObject* w = window_.get()) w->SetActive(true);
  ShowMessage(k);
  SetButtonRock(false);
  if (Animator* a = playerAnim_.get()) {
    anisp = a->speed();
    a->SetSpeed(0.0f);
  }
}

// Stores the position only; progressSave is not touched here.
void TutorialManager::SavePosition() { playerPositionSave = PlayerPosition(); }

// Turns the direction to the target into the knob angle that launches there, and refuses launches
// outside the tolerance around it. For a target straight above, atan2 gives 1.571; less 3.12 that
// is -1.549, so one UNWRAP_STEP is added.
void TutorialManager::AimAt(const Vec3& target) {
  const Vec3 from = PlayerPosition() + chosei;
  const Vec3 d = target - from;
  const float len = glm::length(d);
  // With the player exactly on the target the division is skipped; diff stays zero and atan2(0, 0)
  // gives 0, so `rot` remains a number.
  diff = len > 0.0f ? d / len : Vec3{0, 0, 0};
  rot = std::atan2(diff.y, diff.x) - AIM_OFFSET;
  if (rot < 0.0f) rot += UNWRAP_STEP;
  SetLaunchRefused(!InWindow(rot - AIM_TOLERANCE, rot + AIM_TOLERANCE));
}

void TutorialManager::ShowGuideLine(const Vec3& target) {
  // The line starts at the player's x but at a fixed height, whatever the player's y.
  positions = {Vec3{PlayerPosition().x, GUIDE_LINE_Y, 0}, target};
  if (LineRenderer* l = line_.get()) {
    l->SetWidth(LINE_WIDTH);
    l->SetPositions(positions);
    l->SetEnabled(true);
  }
}

void TutorialManager::HideGuideLine() {
  if (LineRenderer* l = line_.get()) l->SetEnabled(false);
}

// Ends the cling and lifts the CancelCanceled that pointDown set at step 7. Both a tap and a knob
// release at step 9 come here.
void TutorialManager::EndTaughtFlight() {
  stickoff_ = true;
  if (PlayerCondition* pc = pc_.get()) pc->isSticking = false;
  SetLaunchRefused(false);
  if (RocketAction_Tate* r = rocket_.get()) r->CancelCanceled = false;
}

void TutorialManager::Update() {
  PlayerCondition* pc = pc_.get();
  RocketButton* knob = rb.get();
  if (!pc || !knob) return;
  RefreshTexts();
  // Counted down before StepRules, so the rules see this frame's value.
  if (count > 0) {
    if (--count == 0)
      if (Animator* a = windowAnim_.get()) a->SetBool("Shake", false);
  }
  // Works on a copy, leaving the knob's own angle alone. The launch windows and `rot` are in the
  // raised range, so a negative angle would not match them.
  nowr = knob->nowrad;
  while (nowr < 0.0f) nowr += UNWRAP_STEP;

  // Decided anew each frame, since pointUp reads the result at whatever moment the knob is
  // released.
  switch (progress) {
    case 2: SetLaunchRefused(!InWindow(FIRST_LAUNCH_LO, FIRST_LAUNCH_HI)); break;
    case 6:
      if (InWindow(CLING_LAUNCH_LO, CLING_LAUNCH_HI)) {
        SetLaunchRefused(false);
        // The release sets count to 2, so this can first take effect on the second update after
        // it, once the player has had time to leave the ground.
        if (Airborne() && count == 0) SetButtonRock(true);
      } else {
        SetLaunchRefused(true);
      }
      break;
    case 15: SetButtonRock(true); break;
    case 17: AimAt(item); break;
    case 20:
      // The aim test applies only before take-off; in flight the bearing to the enemy keeps
      // changing and launches are allowed.
      if (Flying()) SetLaunchRefused(false);
      else AimAt(enemy);
      break;
    // Steps up to 10 without a case above refuse each launch; from 11 on launching is free.
    default: SetLaunchRefused(progress <= 10); break;
  }
  StepRules();
}

// Called from Update, which has already checked the PlayerCondition used here without a test. The
// rules are separate ifs in a deliberate order: a step set by one rule is handled in the same
// frame if its own rule stands further down, as with 3 to 4 and 8 to 9.
void TutorialManager::StepRules() {
  PlayerCondition* pc = pc_.get();
  RocketAction_Tate* r = rocket_.get();
  if (progress == 3) {
    if (Airborne() && count == 0) SetButtonRock(true);
    Vec3 p = PlayerPosition();
    // Stops the flight at the centre line or above the height limit. From (1.5, 4.1) the player is
    // moved to (0, 4.1); from (-0.1, 2) he stays where he is.
    if (p.x < 0.0f || p.y > FIRST_FREEZE_Y) {
      if (p.x > 0.0f)
        if (GameObject* o = player.get()) o->transform().SetPosition(Vec3{0, p.y, 0});
      Freeze(2);
      progress = 4;
    }
  }
  if (progress == 7) SetAnimSpeed(0.0f);
  if (progress == 4) {
    // The pose is held for as long as the rocket flies; message 3 waits for the landing.
    if (Flying()) {
      SetAnimSpeed(0.0f);
    } else if (pc->isGround) {
      OpenWindow(3);
      progress = 5;
    }
  }
  if (progress == 6) {
    if (r) r->StickingCanceled = true;
    if (PlayerPosition().y > CLING_FREEZE_Y) {
      // Must come before Freeze, which zeroes the direction. pointDown and step 8 give this copy
      // back.
      if (r) setDirection_ = r->direction;
      Freeze(4);
      progress = 7;
    }
  }
  if (progress == 8) {
    if (r) r->StickingCanceled = false;
    // The cling allowed one line above has taken hold: speed and direction are restored before the
    // rocket is cancelled, and step 9 waits for the drop.
    if (pc->isSticking) {
      ShowMessage(5);
      if (r) r->direction = setDirection_;
      SetAnimSpeed(anisp);
      if (r) r->RocketCancel();
      progress = 9;
      SetLaunchRefused(true);
    }
  }
  if (progress == 15 && pc->isGround && pc->health < 2) {
    OpenWindow(7);
    progress = 16;
  }
  if (progress == 9) {
    if (!stickoff_) SetLaunchRefused(true);
    if (pc->isGround) {
      SavePosition();
      OpenWindow(6);
      // Hosei makes these same three settings for a player who skips the lessons, so keep the two
      // in step.
      pc->consEnegy = TAUGHT_ENERGY;
      pc->isSticking = false;
      if (r) r->CancelCanceled = false;
      progress = 10;
    }
  }
  // Step 15 ended with health below 2, so reaching 2 means it was regained. The flight is
  // cancelled each frame until the player lands, and only then does the message open.
  if (progress == 18 && pc->health == 2) {
    if (r) r->RocketCancel();
    if (pc->isGround) {
      HideGuideLine();
      OpenWindow(8);
      progress = 19;
    }
  }
  if (progress == 20 && enemyDeath) {
    if (r) r->RocketCancel();
    if (pc->isGround) {
      HideGuideLine();
      OpenWindow(9);
      progress = 21;
    }
  }
  if (progress == 12 && firstMid && firstMid->Passed) {
    SavePosition();
    OpenWindow(14);
    SetButtonRock(false);
    progress = 13;
  }
  // Taken from any step below 30, so a player who passes the second midpoint early skips the
  // remaining lessons. Ending on 31 keeps it from firing again.
  if (progress < 30 && secoundMid && secoundMid->Passed) {
    progress = 30;
    SavePosition();
    OpenWindow(16);
    SetButtonRock(false);
    progress = 31;
  }
}

// Leaves the message up without backdrop and panel and shows the guide. The increment takes step 1
// to 2 and step 5 to 6, the two steps that test the knob's angle.
void TutorialManager::HandToKnob(int k, GameObject* guide) {
  ShowMessage(k);
  SetButtonRock(false);
  SetWindowParts(true, false);
  if (guide) guide->SetActive(true);
  ++progress;
}

// Steps without a case ignore taps on the window; they advance through StepRules or the knob
// instead.
void TutorialManager::Click() {
  switch (progress) {
    case 0:
      ShowMessage(10);
      progress = 1;
      break;
    case 1: HandToKnob(11, firstGide.get()); break;
    case 5: HandToKnob(12, secoundGide.get()); break;
    case 10:
      ShowMessage(13);
      progress = 11;
      break;
    case 11:
    case 21:
      CloseWindow();
      ++progress;
      break;
    case 13:
      ShowMessage(15);
      progress = 14;
      break;
    case 14:
      SetButtonRock(true);
      if (GameObject* e = te.get())
        if (TutorialEnemy* t = e->GetComponent<TutorialEnemy>()) t->StartAttack();
      CloseWindow();
      progress = 15;
      break;
    case 16:
    case 19:
      // Both steps share this code, so the target must be chosen before `progress` is incremented:
      // 16 points at the item, 19 at the enemy.
      ShowGuideLine(progress == 16 ? item : enemy);
      SetButtonRock(false);
      CloseWindow();
      ++progress;
      break;
    case 30:
      CloseWindow();
      OpenEasyModeIntroductionWindow();
      break;
    case 31:
      ShowMessage(17);
      progress = 32;
      break;
    case 32:
      ShowMessage(18);
      progress = 33;
      break;
    case 33:
      CloseWindow();
      progress = 34;
      break;
    default: break;
  }
  // Step 9 has no case above, so this is a tap made while the player clings.
  if (progress == 9) EndTaughtFlight();
}

// At step 1 a press on the knob counts as a tap on the message. At step 7 it resumes the frozen
// flight with the saved direction and speed.
void TutorialManager::pointDown() {
  if (progress == 1) {
    Click();
  } else if (progress == 7) {
    RocketAction_Tate* r = rocket_.get();
    if (r) r->CancelCanceled = true;
    count = 2;
    if (r) r->direction = setDirection_;
    SetAnimSpeed(anisp);
    progress = 8;
  }
}

void TutorialManager::pointUp() {
  RocketButton* knob = rb.get();
  switch (progress) {
    case 2:
      // Angle and pull must both fit: a release at the right angle but within ARM_DISTANCE leaves
      // the step at 2.
      if (InWindow(FIRST_LAUNCH_LO, FIRST_LAUNCH_HI) && knob && knob->dis > RocketButton::ARM_DISTANCE) {
        count = 2;
        if (GameObject* w = window_.get()) w->SetActive(false);
        progress = 3;
      }
      break;
    case 4:
      if (GameObject* w = window_.get()) w->SetActive(false);
      if (GameObject* g = firstGide.get()) g->SetActive(false);
      SetAnimSpeed(anisp);
      break;
    case 6: count = 2; break;
    case 9:
      if (GameObject* g = secoundGide.get()) g->SetActive(false);
      // The knob's release below no longer sees the cling once it is cleared: drop off here.
      if (TateMain* t = tate_.get()) t->DodgeEnter();
      EndTaughtFlight();
      break;
    case 17:
      // `rot` is the bearing from the latest AimAt. A release within tolerance is snapped onto it
      // in both knob and player, so the launch follows the exact bearing and not the player's
      // small error.
      if (std::fabs(nowr - rot) < AIM_TOLERANCE) {
        if (knob) knob->rad = knob->nowrad = rot;
        if (TateMain* t = tate_.get()) t->rad = rot;
        progress = 18;
      }
      break;
    default: break;
  }
  // Stays after the switch: at step 9 EndTaughtFlight has just lifted the refusal, and testing
  // earlier would disarm that release.
  if (launchRefused_ && knob) knob->Disarm();
}

// Step 30 makes the next tap close this message and open the easy mode window.
void TutorialManager::GameSet() {
  OpenWindow(19);
  count = 2;
  SetButtonRock(false);
  progress = 30;
}

// Goes straight to the state that the landing at step 9 would have set up, but without saving the
// position.
void TutorialManager::Hosei() {
  progress = 10;
  OpenWindow(20);
  if (PlayerCondition* pc = pc_.get()) {
    pc->consEnegy = TAUGHT_ENERGY;
    pc->isSticking = false;
  }
  if (RocketAction_Tate* r = rocket_.get()) r->CancelCanceled = false;
}

void TutorialManager::OpenEasyModeIntroductionWindow() {
  ShowText(easyModeText.get(), "EASY_MODE_INTRODUCTION");
  if (SimpleWindow* w = easyModeIntroductionWindow.get()) w->OpenWindow();
  if (PlayerCondition* pc = pc_.get()) pc->isPose = true;
  if (GameObject* p = easyModePanel.get()) p->SetActive(true);
}

// Undoes what opening the window set, isPose and the panel, before the result window is opened.
void TutorialManager::CloseEasyModeIntroductionWindow() {
  if (SimpleWindow* w = easyModeIntroductionWindow.get()) w->CloseWindow();
  if (PlayerCondition* pc = pc_.get()) pc->isPose = false;
  if (GameObject* p = easyModePanel.get()) p->SetActive(false);
  if (ResultWindow* w = rw.get()) w->OpenReWindow();
}

// Adds private state that Reflect does not register.
void TutorialManager::DumpExtra(nlohmann::json& out) const {
  out["stickoff"] = stickoff_;
  out["launchRefused"] = launchRefused_;
  out["setDirection"] = DumpValue(setDirection_);
}

// The two saved values are static, so they are registered through accessors; setting one on any
// instance changes it for all, and Start reads it next time it runs.
void TutorialManager::Reflect(TypeBuilder<TutorialManager>& b) {
  b.Field("firstMid", &TutorialManager::firstMid)
      .Field("secoundMid", &TutorialManager::secoundMid)
      .Field("firstGide", &TutorialManager::firstGide)
      .Field("secoundGide", &TutorialManager::secoundGide)
      .Field("te", &TutorialManager::te)
      .Field("winMessage", &TutorialManager::winMessage)
      .Field("easyModeIntroductionWindow", &TutorialManager::easyModeIntroductionWindow)
      .Field("easyModeText", &TutorialManager::easyModeText)
      .Field("easyModePanel", &TutorialManager::easyModePanel)
      .Field("positions", &TutorialManager::positions)
      .Field("item", &TutorialManager::item)
      .Field("enemy", &TutorialManager::enemy)
      .Field("enemyDeath", &TutorialManager::enemyDeath)
      .Field("diff", &TutorialManager::diff)
      .Field("rot", &TutorialManager::rot)
      .Field("nowr", &TutorialManager::nowr)
      .Field("chosei", &TutorialManager::chosei)
      .Field("rb", &TutorialManager::rb)
      .Field("rw", &TutorialManager::rw)
      .Field("player", &TutorialManager::player)
      .Field("progress", &TutorialManager::progress)
      .Field("count", &TutorialManager::count)
      .Field("anisp", &TutorialManager::anisp)
      .Property<Vec3>(
          "playerPositionSave", [](const TutorialManager&) { return playerPositionSave; },
          [](TutorialManager&, const Vec3& v) { playerPositionSave = v; })
      .Property<int>(
          "progressSave", [](const TutorialManager&) { return progressSave; },
          [](TutorialManager&, const int& v) { progressSave = v; })
      .Operation("Click", &TutorialManager::Click)
      .Operation("pointDown", &TutorialManager::pointDown)
      .Operation("pointUp", &TutorialManager::pointUp)
      .Operation("GameSet", &TutorialManager::GameSet)
      .Operation("Hosei", &TutorialManager::Hosei)
      .Operation("OpenEasyModeIntroductionWindow", &TutorialManager::OpenEasyModeIntroductionWindow)
      .Operation("CloseEasyModeIntroductionWindow", &TutorialManager::CloseEasyModeIntroductionWindow);
}

}  // namespace bh
