/*
 * Awake fits the view to the screen's aspect ratio and places the camera and its kill zone; Update
 * then compares the player's height with the camera's own, both in the parent's frame, and moves
 * the camera. The field `rate`, height over width, is set in Awake and read again by Update as
 * part of the fall margin, so Awake has to run first.
 */
#include "stage/CameraManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "player/PlayerCondition.h"
#include "stage/StageContext.h"

namespace bh {

void CameraManager::Awake() {
  width = static_cast<float>(world().screenWidth());
  height = static_cast<float>(world().screenHeight());
  rate = width > 0.0f ? height / width : 16.0f / 9.0f;
  // orthographicSize is half the view height, so the half width is 54 * 0.0625 = 3.375 units
  // whatever the ratio. A 1080x1920 screen has a rate of 1.778 and gets a size of 6.
  if (auto* cam = GetComponent<Camera>()) cam->orthographicSize = rate * 54.0f * 0.0625f;
  else Log::Warning("CameraManager: no Camera on " + gameObject().name());
  transform().SetLocalPosition(Vec3(0.0f, (rate - 1.777f) * 2.4f - 0.5f, CAMERA_Z));
  if (GameObject* wall = gameObject().GetChild(0)) {
    DeathWall.Reset(wall);
    wall->transform().SetLocalPosition(Vec3(0.0f, rate * -3.5f - 0.4f, 0.0f));
  }
}

void CameraManager::Update() {
  const PlayerCondition* pc = PlayerCondition::On(gameManager.get());
  GameObject* p = player.get();
  if (!p || (pc && (pc->isBoss || pc->isGoal))) return;
  // Positions are taken in the camera's parent's frame: a stage frames its start by where
  // it stands the camera's parent (none: the world).
  const Transform* frame = transform().parent();
  const Vec3 at = p->transform().position();
  const float py = frame ? frame->InverseTransformPoint(at).y : at.y;
  const float cy = transform().localPosition().y;
  // Climbing follows at once. Going down needs isFall and a player more than rate + 1.6 units
  // below the camera (3.378 at 1.778), and then holds the player at that distance.
  if (py > cy) transform().SetLocalPosition(Vec3(0.0f, py, CAMERA_Z));
  else if (isFall && py < cy - (rate + 1.6f)) transform().SetLocalPosition(Vec3(0.0f, py + rate + 1.6f, CAMERA_Z));
}

void CameraManager::Reflect(TypeBuilder<CameraManager>& b) {
  b.Field("player", &CameraManager::player)
      .Field("isFall", &CameraManager::isFall)
      .Field("gameManager", &CameraManager::gameManager)
      .Field("DeathWall", &CameraManager::DeathWall)
      .Field("width", &CameraManager::width)
      .Field("height", &CameraManager::height)
      .Field("rate", &CameraManager::rate);
}

}  // namespace bh
