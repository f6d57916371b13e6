#pragma once
// A checkpoint gate: the first pass stops the flight, bounces the character, marks the gate
// and puts a platform under it.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

class MidPointManager : public Component {
 public:
  bool Passed = false;
  MaterialRef passMat;
  Ref<Collider2D> tcol;
  Ref<GameObject> ground;
  Ref<SpriteRenderer> gateSp;

  void Awake() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  static void Reflect(TypeBuilder<MidPointManager>& b);
};

}  // namespace bh
