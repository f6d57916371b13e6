/*
 * Start launches a coroutine that polls every 0.1 s until MainStatusManager exists, then activates
 * one layout and assigns its clip. Other layouts are not deactivated, so they must already be
 * inactive.
 */
#include "stage/StageSwitching.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "player/MainStatusManager.h"

namespace bh {

void StageSwitching::Start() { StartSequence(SwitchWhenReady()); }

Sequence StageSwitching::SwitchWhenReady() {
  while (!MainStatusManager::Instance) co_await WaitSeconds{POLL_INTERVAL};
  // A scene with one layout lists none: there is nothing to switch.
  if (stage.empty() && bgm.empty()) co_return;
  // Stage numbers count from 1: stage 3 uses stage[2] and bgm[2]. Stage 0 gives -1, which is
  // rejected before the cast to size_t.
  const int index = MainStatusManager::Instance->stage - 1;
  if (index < 0 || index >= static_cast<int>(stage.size()) || !stage[static_cast<std::size_t>(index)]) {
    Log::Error("StageSwitching: no layout for stage " + std::to_string(index + 1));
    co_return;
  }
  stage[static_cast<std::size_t>(index)]->SetActive(true);
  GameObject* music = gameObject().GetChild(0);
  AudioSource* source = music ? music->GetComponent<AudioSource>() : nullptr;
  // Missing music only logs a warning; the layout is already active by then.
  if (!source) Log::Warning("StageSwitching: no music source on the first child");
  else if (index < static_cast<int>(bgm.size())) source->clip = bgm[static_cast<std::size_t>(index)];
  else Log::Warning("StageSwitching: no music for stage " + std::to_string(index + 1));
}

void StageSwitching::Reflect(TypeBuilder<StageSwitching>& b) {
  b.Field("stage", &StageSwitching::stage).Field("bgm", &StageSwitching::bgm);
}

}  // namespace bh
