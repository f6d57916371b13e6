#pragma once
// A message label for the outcome of a video.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Text;

class VideoConfWinManager : public Component {
 public:
  Ref<Text> Descrip;

  void Nomal() { Say("BUY_COMPLETE_MESSAGE"); }
  void Success() { Say("GET_REWARD_MESSAGE"); }
  void Suspension() { Say("ERROR_REWARD_MESSAGE"); }

  static void Reflect(TypeBuilder<VideoConfWinManager>& b);

 private:
  void Say(const char* key);
};

}  // namespace bh
