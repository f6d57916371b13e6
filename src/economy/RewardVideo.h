#pragma once
// A reward flow's two routines over AdsManager's flags: one loads the video and shows it once
// the load has answered (either way), the other waits for the outcome. Both test at once and
// then every 0.5 s and clear the flags they act on.
#include <functional>

#include "platform/core/fwd.h"

namespace bh::reward {

enum class Outcome { COMPLETED, SUSPENDED, NOT_AVAILABLE };

inline constexpr float POLL_SECONDS = 0.5f;
/// A show that fails sets no flag: past this much game time the flow ends as not available.
inline constexpr float OUTCOME_WAIT_LIMIT = 60.0f;

/// Starts the routines on `owner`; `done` runs once with the outcome (NOT_AVAILABLE on the
/// main loop when no AdsManager runs).
void Watch(Component& owner, std::function<void(Outcome)> done);

}  // namespace bh::reward
