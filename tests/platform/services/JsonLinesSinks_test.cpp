#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "platform/services/JsonLinesAnalytics.h"
#include "platform/services/JsonLinesCrashReporter.h"

namespace bh::test {

TEST(JsonLinesSinks, EventsAndReportsAppendOneLineEachAcrossReopening) {
  TempDir dir;
  const auto events = dir.path() / "analytics.jsonl";
  JsonLinesAnalytics(events).LogEvent("STAGE_CLEAR", {{"chapter", std::int64_t{2}}, {"stage", std::string("7")}});
  JsonLinesAnalytics(events).LogEarnVirtualCurrency("free_diamond", 30);
  auto lines = JsonLinesFile::ReadAll(events);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "STAGE_CLEAR");
  EXPECT_EQ(lines[0]["params"], nlohmann::json::parse(R"({"chapter":2,"stage":"7"})"));
  EXPECT_EQ(lines[1]["event"], "earn_virtual_currency");
  EXPECT_EQ(lines[1]["params"], nlohmann::json::parse(R"({"virtual_currency_name":"free_diamond","value":30})"));

  JsonLinesCrashReporter reporter(dir.path() / "crash_reports.jsonl");
  reporter.RecordException("[Error] a\nb");
  auto reports = JsonLinesFile::ReadAll(dir.path() / "crash_reports.jsonl");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["message"], "[Error] a\nb");
}

}  // namespace bh::test
