/*
 * Plays a video for a life and passes the outcome on. Play raises the loading overlay and starts
 * the video, and the callback later opens the matching result window, lowers the overlay and
 * closes this one. The life itself is granted by LiveWinManager.
 */
#include "economy/LiveHealManager.h"

#include "economy/LiveWinManager.h"
#include "menus/VideoOffer.h"
#include "platform/anim/Animator.h"

namespace bh {

void LiveHealManager::Play() {
  if (playing_) return;  // one video at a time: a second tap would ask for a second life
  playing_ = true;
  StartLoad();
  // The callback may run after this window is gone, so it holds a Ref and looks the window up
  // again instead of capturing this.
  Ref<LiveHealManager> self(this);
  video::Watch(*this, [self](video::Outcome outcome) {
    LiveHealManager* w = self.get();
    if (!w) return;
    w->playing_ = false;
    if (LiveWinManager* result = w->lwm.get()) {
      if (outcome == video::Outcome::COMPLETED) result->OpenWindowComplete();
      else if (outcome == video::Outcome::SUSPENDED) result->OpenWindowFailed();
      else result->OpenWindowUnavailable();
    }
    w->EndLoad();
    w->CloseWindow();
  });
}

void LiveHealManager::StartLoad() {
  if (Animator* a = load_ani.get()) a->SetBool("Loading", true);
}

void LiveHealManager::EndLoad() {
  if (Animator* a = load_ani.get()) a->SetBool("Loading", false);
}

void LiveHealManager::Reflect(TypeBuilder<LiveHealManager>& b) {
  ReflectWindow(b);
  b.Field("lwm", &LiveHealManager::lwm)
      .Field("load_ani", &LiveHealManager::load_ani)
      .Operation("Play", &LiveHealManager::Play)
      .Operation("StartLoad", &LiveHealManager::StartLoad)
      .Operation("EndLoad", &LiveHealManager::EndLoad);
}

}  // namespace bh
