#pragma once
// Marks the chest at the end of the bonus maze; the bonus stage drives its opening, the
// chest itself reacts to nothing.
#include "platform/core/Component.h"

namespace bh {

class BomChest : public Component {};

}  // namespace bh
