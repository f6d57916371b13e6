/*
 * Writes each analytics event as one JSON record stamped with wall-clock milliseconds since the
 * epoch; a failed append is logged and the event dropped.
 */
#include "platform/services/JsonLinesAnalytics.h"

#include <chrono>

#include "platform/core/Log.h"

namespace bh {

void JsonLinesAnalytics::LogEvent(std::string_view name, const AnalyticsParams& params) {
  using namespace std::chrono;
  const long long ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  nlohmann::json p = nlohmann::json::object();
  for (const auto& param : params) {
    const std::string& k = param.first;  // a named local: the lambda captures it
    // The visit keeps each parameter's own type in the JSON instead of turning it into text.
    std::visit([&p, &k](const auto& x) { p[k] = x; }, param.second);
  }
  if (!out_.Append({{"time", ms}, {"event", std::string(name)}, {"params", p}}))
    Log::Warning("analytics: cannot write " + out_.file().string());
}

}  // namespace bh
