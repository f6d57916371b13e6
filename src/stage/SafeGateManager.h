#pragma once
// A safe gate: shows its gate and platform only while the character stands inside.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class SafeGateManager : public Component {
 public:
  Ref<Collider2D> tcol;
  Ref<GameObject> ground;
  Ref<GameObject> gateSp;

  void Awake() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  static void Reflect(TypeBuilder<SafeGateManager>& b);

 private:
  void Show(bool on);
};

}  // namespace bh
