#pragma once
// The lives-result window: what came of the video the lives window offered.
#include "online/SimpleWindow.h"
#include "platform/core/Reflection.h"

namespace bh {

class LivesCountManager;
class Text;

class LiveWinManager : public SimpleWindow {
 public:
  Ref<Text> Descrip;
  Ref<LivesCountManager> lcm;  ///< the lives counter of the same screen; may be absent

  /// The video was watched: one more life.
  void OpenWindowComplete();
  /// The video stopped early: no life.
  void OpenWindowFailed();
  /// No video could be shown: no life.
  void OpenWindowUnavailable();

  static void Reflect(TypeBuilder<LiveWinManager>& b);

 private:
  void Say(const char* key);
};

}  // namespace bh
