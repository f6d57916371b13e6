#pragma once
// The analytics event service: named events with string and integer parameters.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace bh {

using AnalyticsValue = std::variant<std::string, std::int64_t>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class IAnalytics {
 public:
  /// The earn-virtual-currency event and its parameters.
  static constexpr std::string_view EVENT_EARN_VIRTUAL_CURRENCY = "earn_virtual_currency";
  static constexpr std::string_view PARAMETER_VIRTUAL_CURRENCY_NAME = "virtual_currency_name";
  static constexpr std::string_view PARAMETER_VALUE = "value";

  virtual ~IAnalytics() = default;
  virtual void LogEvent(std::string_view name, const AnalyticsParams& params = {}) = 0;
  /// `currency` is "free_diamond" or "pay_diamond".
  void LogEarnVirtualCurrency(std::string_view currency, std::int64_t value) {
    LogEvent(EVENT_EARN_VIRTUAL_CURRENCY, {{std::string(PARAMETER_VIRTUAL_CURRENCY_NAME), std::string(currency)},
                                           {std::string(PARAMETER_VALUE), value}});
  }
};

}  // namespace bh
