#pragma once
// The device's current culture, as the process locale names it.
#include <optional>
#include <string>
#include <string_view>

namespace bh {

/// The region of the device's culture ("JP", "US"): from LC_ALL, else LC_MESSAGES, else LANG
/// (the first that is set and not empty); "" when that names no region ("C", "POSIX", "en").
/// A forced region (OverrideDeviceRegion) wins.
[[nodiscard]] std::string DeviceRegion();

/// Forces the region for this process (tests, a setting); nullopt goes back to the locale.
void OverrideDeviceRegion(std::optional<std::string> region);

/// The region part of a locale name: "ja_JP.UTF-8@euro" gives "JP"; "" when there is none.
[[nodiscard]] std::string RegionOfLocale(std::string_view locale);

}  // namespace bh
