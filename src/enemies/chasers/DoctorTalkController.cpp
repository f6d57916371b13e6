// A doctor counts as hit once its hit points fell below full (or it began dying): a blow
// that one of them survives wakes both as one that kills does.
#include "enemies/chasers/DoctorTalkController.h"

#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyFlipAnime.h"
#include "enemies/EnemyMove.h"
#include "enemies/EnemyStatus.h"
#include "enemies/SightRay.h"
#include "enemies/TrackingPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerCondition.h"

namespace bh {

namespace {

// Switches the box on the doctor's first child; a doctor without that child or box is left as it
// is.
void SetDetector(GameObject& doctor, bool on) {
  if (GameObject* area = doctor.GetChild(0))
    if (auto* c = area->GetComponent<BoxCollider2D>()) c->SetEnabled(on);
}

// A doctor that shoots keeps standing while its shot cycle is under way.
bool ShotCycleUnderWay(const GameObject& doctor) {
  // The gun is found by name and its flag read through reflection, so no header of the gun is
  // needed. A missing gun, type info or field counts as no cycle under way.
  const Component* gun = doctor.GetComponentByName("MafiaGunShot");
  const FieldInfo* flow = gun && gun->typeInfo() ? gun->typeInfo()->FindField("attackFlow") : nullptr;
  return flow && flow->dump(gun) == true;
}

}  // namespace

void DoctorTalkController::Start() {
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
  SetDoctorInstance();
}

// Puts both doctors into the talk: placed either side of the controller, with walking, flip
// animation, tracking and detector held back until TalkStop. A missing child is logged and leaves
// its slot empty, which the other methods test for.
void DoctorTalkController::SetDoctorInstance() {
  const Vec3 at = transform().position();
  for (int i = 0; i < 2; ++i) {
    GameObject* d = gameObject().GetChild(i);
    doctorInstance[static_cast<std::size_t>(i)].Reset(d);
    if (!d) {
      Log::Error("DoctorTalkController on \"" + gameObject().Path() + "\": needs two doctors as children 0 and 1");
      continue;
    }
    // With the controller at x = 10 and the default offset of 1.5, the doctors stand at 8.5 and
    // 11.5.
    d->transform().SetPosition(i == 0 ? at - doctorPosOffset : at + doctorPosOffset);
    if (auto* f = d->GetComponent<EnemyFlipAnime>()) f->stopAnime = true;
    if (auto* m = d->GetComponent<EnemyMove>()) m->horStop = true;
    // Only the second sprite is flipped, so the two look in opposite directions.
    if (auto* sr = d->GetComponent<SpriteRenderer>()) sr->flipX = i == 1;
    sight::SetAnimBool(*d, "TalkingDoctor", true);
    if (auto* t = d->GetComponent<TrackingPlayer>()) t->trackingStop = true;
    SetDetector(*d, false);
  }
}

bool DoctorTalkController::Hit(int enemyNum) const {
  const GameObject* d = doctorInstance[static_cast<std::size_t>(enemyNum)].get();
  if (!d) return false;
  const auto* destroy = d->GetComponent<EnemyDestroy>();
  const auto* status = d->GetComponent<EnemyStatus>();
  return (destroy && destroy->startDestroy) || (status && status->nowhp < static_cast<float>(status->Hp));
}

// Looks from the doctor's position the way it faces, as far as `viewLength`; an empty slot sees
// nothing.
bool DoctorTalkController::FindPlayer(int enemyNum) {
  GameObject* d = doctorInstance[static_cast<std::size_t>(enemyNum)].get();
  if (!d) return false;
  const Vec3 p = d->transform().position();
  return sight::SeesPlayer({p.x, p.y}, {sight::Facing(*d), 0}, viewLength, searchMask, groundLayerNum, playerLayerNum);
}

void DoctorTalkController::Update() {
  // Hit reads lasting state and not an event, so a blow landed during a time stop can still be
  // noticed once time runs on.
  if (talkEnd || sight::TimeStop(pc_.get())) return;
  // `talkEnd` is tested again between the checks so that TalkStop runs once, even when both
  // doctors are hit or see the player in the same frame.
  for (int i = 0; i < 2 && !talkEnd; ++i) {
    if (Hit(i)) TalkStop(0);
    if (!talkEnd && FindPlayer(i)) TalkStop(0);
  }
}

// Releases both doctors, whichever of them raised the alarm. Setting `talkEnd` makes Update return
// early from then on.
void DoctorTalkController::TalkStop(float /*unused*/) {
  talkEnd = true;
  for (const Ref<GameObject>& ref : doctorInstance) {
    GameObject* d = ref.get();
    if (!d) continue;
    if (auto* f = d->GetComponent<EnemyFlipAnime>()) {
      f->ResetRatePos();
      f->stopAnime = false;
    }
    if (auto* t = d->GetComponent<TrackingPlayer>()) {
      t->trackingStop = false;
      t->TrackingStart();
    }
    sight::SetAnimBool(*d, "TalkingDoctor", false);
    SetDetector(*d, true);
    // `horStop` stays set during a shot cycle, so the end of the talk does not send the doctor
    // walking in the middle of it.
    if (auto* m = d->GetComponent<EnemyMove>(); m && !ShotCycleUnderWay(*d)) m->horStop = false;
  }
}

void DoctorTalkController::Reflect(TypeBuilder<DoctorTalkController>& b) {
  b.Field("searchMask", &DoctorTalkController::searchMask)
      .Field("groundLayerNum", &DoctorTalkController::groundLayerNum)
      .Field("playerLayerNum", &DoctorTalkController::playerLayerNum)
      .Field("viewLength", &DoctorTalkController::viewLength)
      .Field("doctorPosOffset", &DoctorTalkController::doctorPosOffset)
      .Field("talkEnd", &DoctorTalkController::talkEnd)
      .Operation("SetDoctorInstance", &DoctorTalkController::SetDoctorInstance)
      .Operation("TalkStop", &DoctorTalkController::TalkStop);
}

}  // namespace bh
