#pragma once
// The aura boss turns by rotating about y (0 faces right, 180 left) instead of mirroring its
// sprite; every facing rule reads and writes the y angle through these helpers.
#include "platform/core/fwd.h"

namespace bh::louis {

/// True when the object faces right (its y angle is nearer 0 than 180).
[[nodiscard]] bool FacesRight(const GameObject& g);
/// +1 facing right, -1 facing left.
[[nodiscard]] float FacingSign(const GameObject& g);
/// Sets the y angle to 0 (right) or 180 (left), keeping x and z.
void Face(GameObject& g, bool right);

}  // namespace bh::louis
