#pragma once
// Unicode properties of UTF-8 text that the standard library does not know.
#include <string>
#include <string_view>

namespace bh {

/// `text` without its characters of the general category C (control, format, private use,
/// surrogate, unassigned); bytes that are not valid UTF-8 are dropped with them.
[[nodiscard]] std::string RemoveOtherCharacters(std::string_view text);

}  // namespace bh
