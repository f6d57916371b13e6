/*
 * Keeps one EnemyData record per enemy and drives the group through those records. EnemySpawn
 * gathers the placed enemies into enemyData and, if spawnBoss is set, creates the boss in the
 * separate bossData; SetInstantiateEnemy appends enemies made later. Wire gives an enemy its
 * position in enemyData as its number, and EnemyOutList flags the record at such an index instead
 * of erasing it. Update compares the requested state, timeStop, with the applied one, resetMove,
 * and calls Freeze when they differ. DestroyAllEnemy does nothing until EnemySpawn has set
 * spawnEnemy.
 */
#include "stage/gimmicks/EnemyManager.h"

#include "bosses/BossAttackController.h"
#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyMove.h"
#include "enemies/TrackingPlayer.h"
#include "enemies/chasers/EngineerSummon.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/ComponentLink.h"
#include "player/MainStatusManager.h"
#include "stage/ScoreManager.h"
#include "stage/SoundManager.h"

namespace bh {

namespace {

// A trigger collider reports overlaps without blocking, so solid is the inverse of isTrigger. Only
// a BoxCollider2D is changed.
void SetSolid(GameObject* g, bool solid) {
  if (!g) return;
  if (BoxCollider2D* c = g->GetComponent<BoxCollider2D>()) c->SetIsTrigger(!solid);
}

void SetAnimatorOn(Animator* a, bool on) {
  if (a) a->SetEnabled(on);
}

// Depth first through the descendants (not `g` itself), inactive ones included.
template <class T>
T* FindInChildren(const GameObject& g) {
  for (const auto& child : g.children()) {
    // A match deep inside the first child wins over the second child itself.
    if (T* c = child->GetComponent<T>()) return c;
    if (T* c = FindInChildren<T>(*child)) return c;
  }
  return nullptr;
}

}  // namespace

// These links must be set before Start, whose EnemySpawn call passes them on through Wire.
void EnemyManager::Awake() {
  soundManager.Reset(GetComponent<SoundManager>());
  scoreManager.Reset(GetComponent<ScoreManager>());
}

void EnemyManager::Start() {
  if (!player) {
    for (const auto& child : gameObject().children())
      if (child->name() == "player_Tate") player.Reset(child.get());
  }
  // Skipped if EnemySpawn has already run, since a second run would rebuild the records and could
  // create another boss.
  if (spawnAtStart && !spawnEnemy) EnemySpawn();
}

// A missing component is logged, but the rest is still wired. A negative objectNum means the enemy
// has no record in enemyData, so no number is set.
void EnemyManager::Wire(EnemyData& d, int objectNum) {
  EnemyDestroy* ed = d.GetEnemyDestroy();
  GameObject* g = d.GetInstance();
  if (!ed || !d.GetEnemyMove() || !d.GetEnemyAttack()) {
    Log::Error("EnemyManager: enemy \"" + (g ? g->Path() : std::string("?")) +
               "\" lacks EnemyMove, EnemyAttack or EnemyDestroy");
  }
  if (ed) {
    ed->SetSoundManager(soundManager.get());
    ed->SetScoreManager(scoreManager.get());
    ed->SetEnemyManager(this);
    if (objectNum >= 0) ed->SetObjectNum(objectNum);
  }
  SetSolid(g, true);
}

void EnemyManager::EnemySpawn() {
  spawnEnemy = true;
  const MainStatusManager* status = MainStatusManager::Instance;
  if (!status) Log::Warning("EnemyManager: no MainStatusManager; no boss is spawned");
  // Only ever turns spawnBoss on, so a value set beforehand also brings the boss to other stages.
  if (status && status->stage == BOSS_STAGE) spawnBoss = true;

  enemyObjList.clear();
  if (GameObject* parent = enemies.get()) {
    for (const auto& child : parent->children()) {
      // A tagged child is taken and its own children are not searched; an untagged child is
      // treated as a group and searched one level down.
      if (child->CompareTag("Enemy")) {
        enemyObjList.emplace_back(child.get());
        continue;
      }
      for (const auto& inner : child->children())
        if (inner->CompareTag("Enemy")) enemyObjList.emplace_back(inner.get());
    }
  } else {
    Log::Warning("EnemyManager: no enemies parent set; no placed enemies registered");
  }

  // Records share the order of enemyObjList, so three placed enemies get numbers 0 to 2 and the
  // next one added at runtime gets 3.
  enemyData.assign(enemyObjList.size(), EnemyData{});
  for (std::size_t i = 0; i < enemyObjList.size(); ++i) {
    GameObject* g = enemyObjList[i].get();
    EnemyData& d = enemyData[i];
    d.SetComponent(g);
    d.SetTemplate(g);
    Wire(d, static_cast<int>(i));
    SetAnimatorOn(d.GetAnimator(), true);
    if (const Rigidbody2D* rb = g->GetComponent<Rigidbody2D>()) d.SetGravity(rb->gravityScale());
    d.SetDestroy(false);
    if (TrackingPlayer* t = g->GetComponent<TrackingPlayer>()) t->SetPlayer(player.get());
  }

  if (!spawnBoss) return;
  if (bossTemplate.empty()) {
    Log::Error("EnemyManager: stage 10 has no boss template");
    return;
  }
  // The boss joins the same parent only after the placed enemies were collected, so it never gets
  // a record in enemyData.
  GameObject* boss = world().Instantiate(bossTemplate, {0, 0, 0}, {0, 0, 0}, enemies.get());
  if (!boss) {
    Log::Error("EnemyManager: the boss template \"" + bossTemplate.name + "\" could not be created");
    return;
  }
  bossData.SetComponent(boss);
  bossData.SetTemplate(nullptr);
  Wire(bossData, -1);
  SetAnimatorOn(bossData.GetAnimator(), true);
  if (auto* summoner = boss->GetComponent<EngineerSummon>()) summoner->SetEnemyManager(this);
}

void EnemyManager::SetInstantiateEnemy(GameObject* instance, GameObject* tmpl) {
  if (!instance) {
    Log::Warning("EnemyManager.SetInstantiateEnemy: no instance");
    return;
  }
  // The size before the append is the new record's index. `d` points into the vector, so nothing
  // may append again while it is in use.
  const int n = static_cast<int>(enemyData.size());
  EnemyData& d = enemyData.emplace_back();
  d.SetTemplate(tmpl);
  d.SetComponent(instance);
  Wire(d, n);
  if (SpriteRenderer* sr = instance->GetComponent<SpriteRenderer>()) sr->flipX = d.GetFlipX();
  if (const Rigidbody2D* rb = instance->GetComponent<Rigidbody2D>()) d.SetGravity(rb->gravityScale());
  d.SetDestroy(false);
  if (TrackingPlayer* t = instance->GetComponent<TrackingPlayer>()) t->SetPlayer(player.get());
}

// Freeze sets resetMove to its argument, so each change of timeStop is applied once and not every
// frame.
void EnemyManager::Update() {
  if (timeStop && !resetMove) Freeze(true);
  else if (!timeStop && resetMove) Freeze(false);
}

void EnemyManager::Freeze(bool on) {
  for (EnemyData& d : enemyData) {
    if (EnemyMove* m = d.GetEnemyMove()) m->moveStop = on;
    if (EnemyAttack* a = d.GetEnemyAttack()) a->attackStop = on;
    GameObject* g = d.GetInstance();
    if (!g) continue;
    SetSolid(g, !on);
    SetAnimatorOn(d.GetAnimator(), !on);
  }
  resetMove = on;
  // A boss whose destruction has begun is left out, so neither freezing nor releasing disturbs it.
  if (spawnBoss && bossData.GetInstance()) {
    const EnemyDestroy* ed = bossData.GetEnemyDestroy();
    if (!ed || !ed->startDestroy) FreezeBoss(on);
  }
}

// The caller must have checked that the boss instance exists, because it is dereferenced here.
// Unlike Freeze, this leaves the collider alone and stops the body instead.
void EnemyManager::FreezeBoss(bool on) {
  GameObject* boss = bossData.GetInstance();
  if (EnemyMove* m = bossData.GetEnemyMove()) m->moveStop = on;
  if (EnemyAttack* a = bossData.GetEnemyAttack()) a->attackStop = on;
  if (Rigidbody2D* rb = boss->GetComponent<Rigidbody2D>()) {
    rb->SetBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    // A kinematic body ignores forces but keeps moving at its velocity, so that has to be cleared
    // too.
    if (on) rb->SetVelocity({0, 0});
  }
  if (auto* ctrl = FindInChildren<BossAttackController>(*boss)) ctrl->SetEnabled(!on);
  SetAnimatorOn(bossData.GetAnimator(), !on);
  if (Component* tp = link::On(boss, "LouisTeleport")) link::Set(tp, "m_teleportStop", on);
}

void EnemyManager::DestroyAllEnemy() {
  if (!spawnEnemy) return;
  for (EnemyData& d : enemyData) {
    // Records flagged through EnemyOutList are skipped, so an enemy that has left is not destroyed
    // twice. The boss is not in this list.
    if (d.GetDestroy()) continue;
    if (EnemyDestroy* ed = d.GetEnemyDestroy()) ed->OnDestroyEnemy();
  }
}

// Turns true when the boss's destruction starts, not when it ends; false if no boss was spawned.
bool EnemyManager::ReturnIsBossDestroy() const {
  const EnemyDestroy* ed = bossData.GetEnemyDestroy();
  return spawnBoss && ed && ed->startDestroy;
}

void EnemyManager::EnemyOutList(int index) {
  if (index < 0 || index >= static_cast<int>(enemyData.size())) {
    Log::Warning("EnemyManager.EnemyOutList: no record " + std::to_string(index));
    return;
  }
  // Erasing the record would shift the later ones and break the numbers handed out by Wire.
  enemyData[static_cast<std::size_t>(index)].SetDestroy(true);
}

void EnemyManager::Reflect(TypeBuilder<EnemyManager>& b) {
  b.Field("bossTemplate", &EnemyManager::bossTemplate)
      .Field("enemies", &EnemyManager::enemies)
      .Field("player", &EnemyManager::player)
      .Field("soundManager", &EnemyManager::soundManager)
      .Field("scoreManager", &EnemyManager::scoreManager)
      .Field("timeStop", &EnemyManager::timeStop)
      .Field("resetMove", &EnemyManager::resetMove)
      .Field("spawnEnemy", &EnemyManager::spawnEnemy)
      .Field("spawnBoss", &EnemyManager::spawnBoss)
      .Field("spawnAtStart", &EnemyManager::spawnAtStart)
      .Field("enemyObjList", &EnemyManager::enemyObjList)
      .Field("enemyData", &EnemyManager::enemyData)
      .Field("bossData", &EnemyManager::bossData)
      .Operation("EnemySpawn", &EnemyManager::EnemySpawn)
      .Operation("ChangeTimeStoper", &EnemyManager::ChangeTimeStoper)
      .Operation("DestroyAllEnemy", &EnemyManager::DestroyAllEnemy)
      .Operation("EnemyOutList", &EnemyManager::EnemyOutList);
}

}  // namespace bh
