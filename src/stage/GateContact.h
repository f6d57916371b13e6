#pragma once
// What a gate does to the character that entered it.
#include "platform/core/fwd.h"

namespace bh::stage {

/// Cancels the character's flight and makes it hop (the collider may sit on a child).
void StopAndHop(GameObject& entered);

}  // namespace bh::stage
