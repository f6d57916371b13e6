#pragma once
// Position, rotation and scale of a game object, relative to its parent.
#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"

namespace bh {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  [[nodiscard]] GameObject& gameObject() const noexcept { return *owner_; }

  /// Local values, relative to the parent (world units, Euler degrees in [0, 360)).
  [[nodiscard]] const Vec3& localPosition() const noexcept { return localPosition_; }
  void SetLocalPosition(const Vec3& p);
  [[nodiscard]] const Vec3& localEulerAngles() const noexcept { return localEuler_; }
  void SetLocalEulerAngles(const Vec3& e);
  [[nodiscard]] Quat localRotation() const noexcept { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  [[nodiscard]] const Vec3& localScale() const noexcept { return localScale_; }
  void SetLocalScale(const Vec3& s);

  /// World values.
  /// World values, kept until a pose up the chain changes (reads are look-ups).
  [[nodiscard]] Vec3 position() const { return Cached().position; }
  void SetPosition(const Vec3& p);
  void SetPosition(const Vec2& p) { SetPosition(Vec3(p.x, p.y, position().z)); }
  [[nodiscard]] Quat rotation() const { return Cached().rotation; }
  void SetRotation(const Quat& q);
  [[nodiscard]] Vec3 eulerAngles() const;
  void SetEulerAngles(const Vec3& e) { SetRotation(QuatFromEuler(e)); }
  [[nodiscard]] Vec3 lossyScale() const { return Cached().scale; }
  void Translate(const Vec3& d) { SetPosition(position() + d); }

  [[nodiscard]] glm::mat4 localToWorldMatrix() const { return Cached().matrix; }
  /// The largest pose stamp up the parent chain: anything derived from the world pose
  /// (bounds, draw items) stays valid while it is unchanged.
  [[nodiscard]] std::uint64_t worldPoseStamp() const { return Cached().key; }
  /// This transform's own pose stamp: worldPoseStamp is the largest of them up the chain.
  [[nodiscard]] std::uint64_t ownPoseStamp() const noexcept { return poseStamp_; }
  [[nodiscard]] Vec3 TransformPoint(const Vec3& p) const;
  [[nodiscard]] Vec3 InverseTransformPoint(const Vec3& p) const;
  [[nodiscard]] Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  [[nodiscard]] Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  [[nodiscard]] Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  /// Hierarchy (delegates to the owning object).
  [[nodiscard]] Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  [[nodiscard]] int childCount() const;
  /// Child by index, nullptr when out of range.
  [[nodiscard]] Transform* GetChild(int index) const;
  /// Descendant by "a/b/c" path of names, nullptr when absent.
  [[nodiscard]] Transform* Find(std::string_view path) const;
  [[nodiscard]] int GetSiblingIndex() const;

  /// Stamp of the latest change to this transform or any ancestor; physics uses it to
  /// tell a teleport from its own write-back.
  [[nodiscard]] std::uint64_t LatestChangeStamp() const;
  [[nodiscard]] std::uint64_t ownChangeStamp() const noexcept { return changeStamp_; }
  /// Sets the world pose without marking a change (physics write-back only).
  void SetWorldPoseSilently(const Vec3& p, const Quat& q);

 private:
  void Touch();
  GameObject* owner_;
  Vec3 localPosition_{0, 0, 0};
  Vec3 localEuler_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  std::uint64_t changeStamp_ = 0;
  // Every pose change (silent ones included) draws a pose stamp; the cached world pose is
  // valid while the largest pose stamp up the chain is the one it was built at.
  struct WorldPose {
    std::uint64_t key = ~0ull;
    glm::mat4 matrix{1.0f};
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    Vec3 euler{0, 0, 0};
    bool eulerValid = false;
  };
  [[nodiscard]] const WorldPose& Cached() const;
  std::uint64_t poseStamp_ = 0;
  mutable WorldPose world_;
};

}  // namespace bh
