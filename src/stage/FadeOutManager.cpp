/*
 * Four operations share two animator bools through Set: an Out call raises its bool and the
 * matching In call lowers the same one. White and black are independent, so raising one does not
 * lower the other.
 */
#include "stage/FadeOutManager.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"

namespace bh {

// A missing animator costs a warning, and the caller gets no result to test.
void FadeOutManager::Set(const char* param, bool v) {
  if (Animator* a = GetComponent<Animator>()) a->SetBool(param, v);
  else Log::Warning("FadeOutManager: no Animator on " + gameObject().name());
}

void FadeOutManager::WhiteOut() { Set("WhiteOut", true); }
void FadeOutManager::WhiteIn() { Set("WhiteOut", false); }
void FadeOutManager::BlackOut() { Set("BlackOut", true); }
void FadeOutManager::BlackIn() { Set("BlackOut", false); }

void FadeOutManager::Reflect(TypeBuilder<FadeOutManager>& b) {
  b.Field("isOut", &FadeOutManager::isOut)
      .Field("canTouch", &FadeOutManager::canTouch)
      .Operation("WhiteOut", &FadeOutManager::WhiteOut)
      .Operation("WhiteIn", &FadeOutManager::WhiteIn)
      .Operation("BlackOut", &FadeOutManager::BlackOut)
      .Operation("BlackIn", &FadeOutManager::BlackIn);
}

}  // namespace bh
