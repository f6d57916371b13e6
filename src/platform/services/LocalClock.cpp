/*
 * Reads the local time from the current world's clock service, falling back to the system clock
 * without a world or service.
 */
#include "platform/services/LocalClock.h"

#include <ctime>

#include "platform/core/World.h"

namespace bh {

LocalDateTime LocalNow() {
  if (World* w = World::CurrentOrNull())
    if (const auto* c = w->services().Get<ILocalClock>()) return c->Now();
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace bh
