/*
 * Keeps the left and right rule in one place, as a y rotation.
 */
#include "bosses/aura/LouisFacing.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace bh::louis {

// The cosine needs no angle wrapping: 350 and -10 both give about 0.98, right.
bool FacesRight(const GameObject& g) { return std::cos(g.transform().eulerAngles().y * Mathf::Deg2Rad) >= 0.0f; }

float FacingSign(const GameObject& g) { return FacesRight(g) ? 1.0f : -1.0f; }

void Face(GameObject& g, bool right) {
  Vec3 e = g.transform().localEulerAngles();
  e.y = right ? 0.0f : 180.0f;
  g.transform().SetLocalEulerAngles(e);
}

}  // namespace bh::louis
