#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace bh::test {

// The server logs from its request threads and its verify worker at once: every line of
// every thread reaches a listener once, whole, while other listeners come and go.
TEST(Log, LinesFromManyThreadsEachReachTheListenersOnce) {
  constexpr int THREADS = 4, LINES = 3000;
  Log::SetEchoLevel(LogLevel::Assert);
  std::map<std::string, int> seen;  // the listeners run under the log's lock
  std::vector<LogSubscription> subs;
  subs.push_back(Log::Subscribe([&](LogLevel, std::string_view m, std::string_view) {
    if (m.rfind("line ", 0) == 0) ++seen[std::string(m)];
    if (m == "line 0 0") Log::Info("from a listener");  // not handed on again
  }));
  std::atomic<bool> done{false};
  std::thread churn([&] {
    while (!done) LogSubscription s = Log::Subscribe([](LogLevel, std::string_view, std::string_view) {});
  });
  std::vector<std::thread> writers;
  for (int t = 0; t < THREADS; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < LINES; ++i) {
        const std::string line = "line " + std::to_string(t) + " " + std::to_string(i);
        if (i % 500 == 0) Log::Error(line);
        else Log::Info(line);
      }
    });
  for (auto& w : writers) w.join();
  done = true;
  churn.join();
  subs.clear();
  Log::SetEchoLevel(LogLevel::Warning);

  EXPECT_EQ(seen.size(), static_cast<std::size_t>(THREADS * LINES));
  int twice = 0;
  for (const auto& [line, n] : seen) twice += n != 1;
  EXPECT_EQ(twice, 0);
}

}  // namespace bh::test
