#pragma once
// A full-screen fade driven by the bools "WhiteOut" and "BlackOut" of its animator.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class FadeOutManager : public Component {
 public:
  bool isOut = false;
  bool canTouch = false;

  void WhiteOut();
  void WhiteIn();
  void BlackOut();
  void BlackIn();
  static void Reflect(TypeBuilder<FadeOutManager>& b);

 private:
  void Set(const char* param, bool v);
};

}  // namespace bh
