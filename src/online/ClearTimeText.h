#pragma once
// Clear times as shown: "0" + minutes + ":" + two-digit seconds (75 -> "01:15").
#include <optional>
#include <string>
#include <string_view>

namespace bh {

[[nodiscard]] std::string ClearTimeToText(int seconds);
/// Seconds of a text in that form; nullopt when it is not one.
[[nodiscard]] std::optional<int> ClearTimeFromText(std::string_view text);

}  // namespace bh
