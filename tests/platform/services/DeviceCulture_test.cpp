#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "platform/services/DeviceCulture.h"

namespace bh {

TEST(DeviceCulture, RegionOfALocaleName) {
  const std::pair<const char*, const char*> cases[] = {
      {"ja_JP.UTF-8", "JP"}, {"en_US", "US"}, {"en_GB.ISO-8859-1@euro", "GB"}, {"ja_jp", "JP"},
      {"C.UTF-8", ""},       {"POSIX", ""},   {"en", ""},                      {"", ""},
  };
  for (const auto& [locale, region] : cases) EXPECT_EQ(RegionOfLocale(locale), region) << locale;
}

TEST(DeviceCulture, LocaleVariablesInTheirOrderAndTheOverride) {
  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::string> saved;
  for (const char* v : vars)
    if (const char* s = std::getenv(v)) saved[v] = s;
  auto set = [](const char* all, const char* messages, const char* lang) {
    const char* values[] = {all, messages, lang};
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (int i = 0; i < 3; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
  };
  set(nullptr, nullptr, "ja_JP.UTF-8");
  EXPECT_EQ(DeviceRegion(), "JP");
  set(nullptr, "en_US.UTF-8", "ja_JP.UTF-8");
  EXPECT_EQ(DeviceRegion(), "US");
  set("de_DE.UTF-8", "en_US.UTF-8", "ja_JP.UTF-8");
  EXPECT_EQ(DeviceRegion(), "DE");
  set("", "", "ja_JP.UTF-8");
  EXPECT_EQ(DeviceRegion(), "JP") << "an empty variable counts as unset";
  set(nullptr, nullptr, nullptr);
  EXPECT_EQ(DeviceRegion(), "");
  OverrideDeviceRegion("JP");
  EXPECT_EQ(DeviceRegion(), "JP");
  OverrideDeviceRegion(std::nullopt);
  EXPECT_EQ(DeviceRegion(), "");
  for (const char* v : vars) unsetenv(v);
  for (const auto& [k, v] : saved) setenv(k.c_str(), v.c_str(), 1);
}

}  // namespace bh
