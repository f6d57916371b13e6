#pragma once
// Watching the interstitial video for a reward, through the ad service (`AdsManager`, reached
// by name so this works whether or not it is part of the program): one routine asks for the
// video and shows it once it has loaded or failed to load, the other waits for the outcome.
// Both test the service's flags at once and then every 0.5 s, and clear those they act on.
#include <functional>

#include "platform/core/fwd.h"

namespace bh::video {

enum class Outcome { COMPLETED, SUSPENDED, NOT_AVAILABLE };

inline constexpr float POLL_SECONDS = 0.5f;
/// A show that fails sets no outcome flag: past this much game time the offer gives up as
/// not available, so the loading overlay does not stay up for good.
inline constexpr float OUTCOME_WAIT_LIMIT = 120.0f;

/// Starts the routines on `owner`; `done` runs once, on the main loop, with the outcome
/// (NOT_AVAILABLE at once when no ad service can show a video).
void Watch(Component& owner, std::function<void(Outcome)> done);

}  // namespace bh::video
