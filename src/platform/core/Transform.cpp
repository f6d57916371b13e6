/*
 * Stores position, rotation and scale relative to the parent and works out the world pose from
 * them when it is read. Setters write local values and end in Touch, which draws new stamps;
 * world-space setters first convert through the parent. Readers go through Cached, which compares
 * the largest pose stamp up the parent chain with the one its stored pose was built at, and
 * rebuilds on a difference. SetWorldPoseSilently draws a pose stamp but no change stamp, so cached
 * poses refresh while LatestChangeStamp stays as it was.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <atomic>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace bh {

namespace {
// One counter serves all transforms, so a larger stamp means a later change, whichever object it
// was made on.
std::uint64_t NextStamp() {
  static std::uint64_t counter = 0;
  return ++counter;
}
std::uint64_t NextPoseStamp() {
  static std::uint64_t counter = 0;
  return ++counter;
}
}  // namespace

void Transform::Touch() {
  changeStamp_ = NextStamp();
  poseStamp_ = NextPoseStamp();
  if (owner_->world_) owner_->world_->NoteMoved(*owner_);
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Touch();
}
// The normalized angles are kept as given instead of being read back from the quaternion, which
// could return a different triple for the same rotation.
void Transform::SetLocalEulerAngles(const Vec3& e) {
  localEuler_ = {Mathf::NormalizeAngle(e.x), Mathf::NormalizeAngle(e.y), Mathf::NormalizeAngle(e.z)};
  localRotation_ = QuatFromEuler(localEuler_);
  Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  localEuler_ = EulerFromQuat(localRotation_);
  Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Touch();
}

const Transform::WorldPose& Transform::Cached() const {
  // The parent's pose first: its key covers the rest of the chain, so one walk suffices.
  const GameObject* p = owner_->parent();
  const WorldPose* up = p ? &p->transform().Cached() : nullptr;
  // With an own stamp of 5 and a parent key of 9 the key is 9; if the parent then moves and draws
  // 12, the key becomes 12 and the pose is rebuilt. The initial key of all ones matches no stamp,
  // so the first read builds.
  const std::uint64_t key = up ? std::max(poseStamp_, up->key) : poseStamp_;
  if (key == world_.key) return world_;
  // The same arithmetic as walking the chain per read, so cached values are bit-identical.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(glm::mat4(1.0f), localScale_);
  if (up) {
    world_.matrix = up->matrix * m;
    world_.position = Vec3(up->matrix * glm::vec4(localPosition_, 1.0f));
    world_.rotation = up->rotation * localRotation_;
    // Scales multiply per axis, so skew from a rotated child under an unevenly scaled parent shows
    // in the matrix but not here.
    world_.scale = up->scale * localScale_;
  } else {
    world_.matrix = m;
    world_.position = localPosition_;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  }
  // Angles are converted on the first eulerAngles call after a rebuild, not here.
  world_.eulerValid = false;
  world_.key = key;
  return world_;
}

Vec3 Transform::eulerAngles() const {
  const WorldPose& w = Cached();
  if (!w.eulerValid) {
    world_.euler = EulerFromQuat(w.rotation);
    world_.eulerValid = true;
  }
  return world_.euler;
}

void Transform::SetPosition(const Vec3& pos) {
  const GameObject* p = owner_->parent();
  localPosition_ = p ? p->transform().InverseTransformPoint(pos) : pos;
  Touch();
}

void Transform::SetRotation(const Quat& q) {
  const GameObject* p = owner_->parent();
  // World rotation is parent times local, so the inverse parent goes on the left.
  SetLocalRotation(p ? glm::inverse(p->transform().rotation()) * q : q);
}

Vec3 Transform::TransformPoint(const Vec3& pt) const {
  return Vec3(localToWorldMatrix() * glm::vec4(pt, 1.0f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& pt) const {
  return Vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(pt, 1.0f));
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  owner_->SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}
int Transform::childCount() const { return owner_->childCount(); }
Transform* Transform::GetChild(int index) const {
  GameObject* c = owner_->GetChild(index);
  return c ? &c->transform() : nullptr;
}
int Transform::GetSiblingIndex() const { return owner_->siblingIndex(); }

// For "a/b" this takes the first child named "a", then its first child named "b". It doesn't go
// back to try a second "a". An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const GameObject* cur = owner_;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : cur->children())
      if (c->name() == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(&cur->transform());
}

std::uint64_t Transform::LatestChangeStamp() const {
  std::uint64_t s = changeStamp_;
  for (const GameObject* p = owner_->parent(); p; p = p->parent()) s = std::max(s, p->transform().changeStamp_);
  return s;
}

void Transform::SetWorldPoseSilently(const Vec3& pos, const Quat& q) {
  const GameObject* p = owner_->parent();
  if (p) {
    localPosition_ = p->transform().InverseTransformPoint(pos);
    localRotation_ = glm::normalize(glm::inverse(p->transform().rotation()) * q);
  } else {
    localPosition_ = pos;
    localRotation_ = glm::normalize(q);
  }
  localEuler_ = EulerFromQuat(localRotation_);
  poseStamp_ = NextPoseStamp();
}

}  // namespace bh
