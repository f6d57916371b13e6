#pragma once
// The lives window: opened when a stage start or a retry finds no life; its video button
// offers one life for watching a video, and the lives-result window tells the outcome.
#include "online/SimpleWindow.h"
#include "platform/core/Reflection.h"

namespace bh {

class Animator;
class LiveWinManager;

class LiveHealManager : public SimpleWindow {
 public:
  Ref<LiveWinManager> lwm;
  Ref<Animator> load_ani;  ///< the loading overlay ("Loading")

  /// The video button: the video, then the lives-result window; this window closes.
  void Play();
  void StartLoad();
  void EndLoad();

  static void Reflect(TypeBuilder<LiveHealManager>& b);

 private:
  bool playing_ = false;
};

}  // namespace bh
