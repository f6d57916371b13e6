#pragma once
// On a boss root beside its animator and sound source: animation cues play a sound by its
// resource path, so which clip sounds at which moment of a clip is animation data.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class BossSoundCue : public Component {
 public:
  float volume = 1.0f;

  /// Plays the clip at `resourcePath` once on the object's AudioSource.
  void PlaySound(std::string resourcePath);

  static void Reflect(TypeBuilder<BossSoundCue>& b) {
    b.Field("volume", &BossSoundCue::volume).Operation("PlaySound", &BossSoundCue::PlaySound);
  }
};

}  // namespace bh
