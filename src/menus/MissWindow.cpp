#include "menus/MissWindow.h"

#include "online/DatabaseManager.h"
#include "online/PlayerData.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCondition.h"
#include "stage/StageContext.h"

namespace bh {

void MissWindow::Awake() {
  if (!pc)
    if (GameObject* root = stage::StageRootOr(world(), nullptr)) pc.Reset(root->GetComponent<PlayerCondition>());
  if (GameObject* p = panel.get()) p->SetActive(false);
}

void MissWindow::Show(bool open) {
  if (Animator* a = GetComponent<Animator>()) a->SetBool("Open", open);
  if (GameObject* p = panel.get()) p->SetActive(open);
  if (PlayerCondition* c = pc.get()) c->isPose = open;
}

void MissWindow::WriteRecordTexts() {
  if (!DatabaseManager::Instance || !DatabaseManager::Instance->playerData) return;
  const PlayerData* record = &*DatabaseManager::Instance->playerData;
  if (Text* t = livesText.get()) t->text = std::to_string(record->life);
  if (Text* t = gemText.get()) t->text = std::to_string(record->gem);
}

void MissWindow::OpenWindow() {
  PlayerCondition* c = pc.get();
  if (!c) Log::Warning("MissWindow on " + gameObject().name() + ": no run state");
  if (c && !c->isGoal) Show(true);
  WriteRecordTexts();
}

void MissWindow::CloseWindow() { Show(false); }

void MissWindow::Reflect(TypeBuilder<MissWindow>& b) {
  b.Field("pc", &MissWindow::pc)
      .Field("livesText", &MissWindow::livesText)
      .Field("gemText", &MissWindow::gemText)
      .Field("panel", &MissWindow::panel)
      .Operation("OpenWindow", &MissWindow::OpenWindow)
      .Operation("CloseWindow", &MissWindow::CloseWindow);
}

}  // namespace bh
