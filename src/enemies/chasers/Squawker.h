#pragma once
// The enemy's voice, played on an animation cue. An enemy that carries it is removed 0.5 s
// after its removal is asked for, so the voice is not cut (EnemyDestroy).
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class AudioSource;

class Squawker : public Component {
 public:
  Ref<AudioSource> sources;

  void Start() override;
  void Say();

  static void Reflect(TypeBuilder<Squawker>& b);
};

}  // namespace bh
