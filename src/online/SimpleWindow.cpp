/*
 * Keeps a window's open flag, its animator's bool and its panel in step through one private
 * switch, and changes windows by closing the current one before opening the next.
 */
#include "online/SimpleWindow.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace bh {

void SimpleWindow::Awake() {
  if (GameObject* p = panel.get()) p->SetActive(false);
}

void SimpleWindow::Show(bool open) {
  open_ = open;
  if (Animator* a = GetComponent<Animator>()) a->SetBool("Open", open);
  if (GameObject* p = panel.get()) p->SetActive(open);
}

void SimpleWindow::OpenWindow() { Show(true); }

void SimpleWindow::CloseWindow() { Show(false); }

void SimpleWindow::GoTo(SimpleWindow* next) {
  CloseWindow();
  if (next) next->OpenWindow();
}

}  // namespace bh
