#include "platform/core/Math.h"

namespace bh {

Quat QuatFromEuler(const Vec3& e) {
  const Quat qx = glm::angleAxis(e.x * Mathf::Deg2Rad, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(e.y * Mathf::Deg2Rad, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(e.z * Mathf::Deg2Rad, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 EulerFromQuat(const Quat& qIn) {
  // Decomposition of R = Ry * Rx * Rz from the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // glm is column-major: m[col][row].
  float sx = -m[2][1];  // row 1, col 2
  sx = Mathf::Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto norm = [](float rad) {
    float d = Mathf::NormalizeAngle(rad * Mathf::Rad2Deg);
    // Snap tiny float noise so 360 - 1e-5 reads as 0.
    if (d > 359.9995f) d = 0.0f;
    return d;
  };
  return {norm(x), norm(y), norm(z)};
}

}  // namespace bh
