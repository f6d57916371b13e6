/*
 * Finds the device's region in the locale variables of the environment, unless a process-wide
 * forced value is set, which is consulted first on each call.
 */
#include "platform/services/DeviceCulture.h"

#include <cctype>
#include <cstdlib>

namespace bh {

namespace {
std::optional<std::string>& Forced() {
  static std::optional<std::string> forced;
  return forced;
}
}  // namespace

std::string RegionOfLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  const std::size_t end = locale.find_first_of(".@");
  if (end != std::string_view::npos) locale = locale.substr(0, end);
  const std::size_t sep = locale.find_first_of("_-");
  if (sep == std::string_view::npos) return "";
  std::string region(locale.substr(sep + 1));
  for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return region;
}

std::string DeviceRegion() {
  // A forced empty string also wins; only nullopt falls through to the environment.
  if (Forced()) return *Forced();
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // The first non-empty variable decides even without a region: LC_ALL "C" hides LANG "ja_JP".
    if (v && *v) return RegionOfLocale(v);
  }
  return "";
}

void OverrideDeviceRegion(std::optional<std::string> region) { Forced() = std::move(region); }

}  // namespace bh
