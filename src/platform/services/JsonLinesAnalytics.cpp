#include "platform/services/JsonLinesAnalytics.h"

#include <chrono>

#include "platform/core/Log.h"

namespace bh {

void JsonLinesAnalytics::LogEvent(std::string_view name, const AnalyticsParams& params) {
  using namespace std::chrono;
  const long long ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  nlohmann::json p = nlohmann::json::object();
  for (const auto& [k, v] : params) std::visit([&p, &k](const auto& x) { p[k] = x; }, v);
  if (!out_.Append({{"time", ms}, {"event", std::string(name)}, {"params", p}}))
    Log::Warning("analytics: cannot write " + out_.file().string());
}

}  // namespace bh
