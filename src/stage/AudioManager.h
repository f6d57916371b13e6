#pragma once
// A lone effect source with a jump sound (menus and scenes without a stage sound player).
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class AudioManager : public Component {
 public:
  AssetRef jumpSound;
  void Jump();
  static void Reflect(TypeBuilder<AudioManager>& b);
};

}  // namespace bh
