#pragma once
// The local date and time as records store it ("2024/05/01 13:04:09").
#include <string>

namespace bh {

[[nodiscard]] std::string LocalDateTimeText();

}  // namespace bh
