#pragma once
// The stage camera: shows 6.75 units across on every screen, climbs with the player (and
// optionally follows it down), stops in the boss area and at the goal, and carries the kill
// zone (child 0, tagged "DeathWall") below the view. It works in its parent's frame, so a
// stage whose player starts low in the view lowers the camera's start by its parent.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class CameraManager : public Component {
 public:
  static constexpr float CAMERA_Z = -10.0f;
  Ref<GameObject> player;
  bool isFall = false;
  Ref<GameObject> gameManager;
  Ref<GameObject> DeathWall;
  float width = 0.0f, height = 0.0f;
  float rate = 0.0f;

  void Awake() override;
  void Update() override;

  static void Reflect(TypeBuilder<CameraManager>& b);
};

}  // namespace bh
