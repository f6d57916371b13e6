/*
 * Predicts the flight path while the player aims and hands it to a LineRenderer. Each Update
 * rebuilds the point list from the player's position: one ray finds the first surface, four tiny
 * probes around the hit tell which way it faces, and a second ray follows the bounce. The line
 * shows only while PlayerCondition says aiming and the knob has set rocketAble; otherwise it is
 * hidden and the list emptied.
 */
#include "player/RocketLine_Tate.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/LineRenderer.h"
#include "player/PlayerCondition.h"
#include "player/TateMain.h"

namespace bh {

namespace {

constexpr float LINE_WIDTH = 0.2f;
constexpr float BOUNCE_PUSH = 0.2f;
constexpr float NON_GROUND_LENGTH = 10.0f;

float SignOf(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

}  // namespace

void RocketLine_Tate::Awake() {
  if (GameObject* player = gameObject().parent()) {
    tate_.Reset(player->GetComponent<TateMain>());
    if (GameObject* root = player->parent()) pc_.Reset(root->GetComponent<PlayerCondition>());
  }
  // Awake overwrites values set earlier in these reflected fields; 4096 is 1 << 12, the mask for
  // layer 12 alone. deg is left as it was set.
  leftVec = {-0.001f, 0};
  rightVec = {0.001f, 0};
  upVec = {0, 0.001f};
  downVec = {0, -0.001f};
  layerMask = 4096;
  line_.Reset(GetComponent<LineRenderer>());
  if (LineRenderer* lr = line_.get()) lr->SetWidth(LINE_WIDTH);
  else Log::Warning("RocketLine_Tate on \"" + gameObject().Path() + "\": no LineRenderer; the aim line is not drawn");
  Show(false);
}

void RocketLine_Tate::Show(bool on) {
  visible_ = on;
  if (LineRenderer* lr = line_.get()) lr->SetEnabled(on);
}

void RocketLine_Tate::Publish() {
  if (LineRenderer* lr = line_.get()) lr->SetPositions(positions);
}

void RocketLine_Tate::Update() {
  PlayerCondition* pc = pc_.get();
  TateMain* t = tate_.get();
  if (!pc || !t || !pc->isRocketReady || !rocketAble) {
    if (visible_) Show(false);
    positions.clear();
    return;
  }
  Show(true);
  trp = transform().position();
  positions.assign(1, trp);
  // The flight goes against the pull, hence the minus signs: an angle of 0 aims at (-1, 0).
  arr = {-std::cos(t->rad), -std::sin(t->rad), 0.0f};
  const Vec2 start{trp.x, trp.y};
  RaycastHit2D hit = Physics2D::Raycast(start, {arr.x, arr.y}, Physics2D::Infinity, layerMask);
  // Taken before arr is mirrored below, so the push points the way the first leg was travelling.
  thickX = BOUNCE_PUSH * SignOf(arr.x);
  thickY = BOUNCE_PUSH * SignOf(arr.y);
  if (!hit) {
    // arr has length 1, so with nothing hit the line is a stub one unit long.
    positions.push_back(trp + arr);
  } else if (!hit.collider->gameObject().CompareTag("Ground")) {
    positions.push_back(trp + NON_GROUND_LENGTH * arr);
  } else {
    const Vec2 h = hit.point;
    auto probe = [&](const Vec2& off) {
      return static_cast<bool>(Physics2D::Raycast(h + off, off, deg, layerMask));
    };
    // Each probe starts 0.001 off the hit and runs 0.01 further the same way, reporting whether
    // there is surface on that side.
    const bool up = probe(upVec), down = probe(downVec), left = probe(leftVec), right = probe(rightVec);
    Vec3 second{h.x, h.y, 0.0f};
    // Equal answers above and below mean a wall, so x is mirrored; otherwise equal answers left
    // and right mean a floor or ceiling, so y is. At a corner neither pair matches and the
    // direction stays. The bend is drawn 0.2 past the hit: flying right into a wall at (5, 1), it
    // lies at (5.2, 1).
    if (up == down) {
      arr.x = -arr.x;
      second = {h.x + thickX, h.y, 0.0f};
    } else if (left == right) {
      arr.y = -arr.y;
      second = {h.x, h.y + thickY, 0.0f};
    }
    positions.push_back(second);
    pos = {h.x, h.y, 0.0f};
    // Starting one unit along the new direction keeps the ray from hitting the same surface again.
    // If it finds nothing, the line ends at the bend.
    RaycastHit2D next = Physics2D::Raycast(h + Vec2{arr.x, arr.y}, {arr.x, arr.y}, Physics2D::Infinity, layerMask);
    if (next) positions.push_back({next.point.x, next.point.y, 0.0f});
  }
  Publish();
}

void RocketLine_Tate::DumpExtra(nlohmann::json& out) const { out["visible"] = visible_; }

void RocketLine_Tate::Reflect(TypeBuilder<RocketLine_Tate>& b) {
  b.Field("rocketAble", &RocketLine_Tate::rocketAble)
      .Field("trp", &RocketLine_Tate::trp)
      .Field("arr", &RocketLine_Tate::arr)
      .Field("pos", &RocketLine_Tate::pos)
      .Field("thickX", &RocketLine_Tate::thickX)
      .Field("thickY", &RocketLine_Tate::thickY)
      .Field("positions", &RocketLine_Tate::positions)
      .Field("leftVec", &RocketLine_Tate::leftVec)
      .Field("rightVec", &RocketLine_Tate::rightVec)
      .Field("upVec", &RocketLine_Tate::upVec)
      .Field("downVec", &RocketLine_Tate::downVec)
      .Field("layerMask", &RocketLine_Tate::layerMask)
      .Field("deg", &RocketLine_Tate::deg);
}

}  // namespace bh
