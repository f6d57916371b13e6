#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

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

TEST(JsonLinesSinks, ATornLastLineIsClosedAndAnUnwritableFileIsSaid) {
  TempDir dir;
  const auto events = dir.path() / "analytics.jsonl";
  std::ofstream(events) << "{\"time\": 1, \"event\": \"whole\"}\n{\"time\": 2, \"ev";  // a crash mid-write
  JsonLinesAnalytics(events).LogEvent("after", {});
  const auto lines = JsonLinesFile::ReadAll(events);
  ASSERT_EQ(lines.size(), 2u) << "only the torn line is lost";
  EXPECT_EQ(lines[0]["event"], "whole");
  EXPECT_EQ(lines[1]["event"], "after");

  std::filesystem::create_directory(dir.path() / "crash_reports.jsonl");
  std::filesystem::create_symlink(dir.path() / "gone" / "events.jsonl", dir.path() / "dangling.jsonl");
  for (const char* name : {"crash_reports.jsonl", "dangling.jsonl"}) {
    JsonLinesCrashReporter reporter(dir.path() / name);
    ::testing::internal::CaptureStderr();
    reporter.RecordException("first");
    reporter.RecordException("second");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot append to " + (dir.path() / name).string()), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "said once, not per record: " << err;
  }
}

}  // namespace bh::test
