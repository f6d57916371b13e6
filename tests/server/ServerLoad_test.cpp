// A bounded load test on loopback: two server processes on one PostgreSQL, many clients
// writing their records and ranking entries and reading the ranking at once. Every
// acknowledged write must be there at the end, and every ranking answer must be a
// consistent snapshot. Prints the figures (docs/benchmarks.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "server/ServerClient.h"

namespace bh::test {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int CLIENTS = 32;
constexpr int ROUNDS = 50;

TEST(ServerLoad, TwoProcessesManyClientsNoLostUpdateConsistentRankings) {
  BH_REQUIRE_SERVER();
  auto second = LocalServer::Shared().StartProcess();
  ASSERT_FALSE(second.url.empty());
  const std::string urls[2] = {LocalServer::Shared().url(), second.url};

  // sent[c]: the last round client c has sent; acked[c]: the last one the server confirmed.
  std::atomic<int> sent[CLIENTS], acked[CLIENTS];
  for (int c = 0; c < CLIENTS; ++c) sent[c] = acked[c] = -1;
  std::mutex m;
  std::vector<double> latencies;
  std::vector<std::string> problems;
  auto problem = [&](std::string p) {
    std::lock_guard<std::mutex> l(m);
    if (problems.size() < 20) problems.push_back(std::move(p));
  };

  auto run = [&](int c) {
    ServerClient client(urls[c % 2]);  // half the clients on each process
    const std::string id = "load" + std::to_string(c);
    if (Reply d = client.Device(id); d.status != 200)
      return problem(id + ": no token (HTTP " + std::to_string(d.status) + " " + d.body.dump() + ")");
    std::vector<double> mine;
    auto timed = [&](auto&& call) {
      const auto t0 = Clock::now();
      Reply r = call();
      mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      return r;
    };
    for (int round = 0; round < ROUNDS; ++round) {
      sent[c] = round;
      // The record and the ranking entry together, as a stage end files them.
      Reply w = timed([&] {
        return client.Update({{{"Player", id, "round"}, round},
                              {{"Ranking", "load", "1-1", id}, json{{"userName", id}, {"score", round * 10 + c % 3}, {"round", round}}}});
      });
      if (w.status != 200) return problem(id + ": write refused " + w.body.dump());
      acked[c] = round;
      int floor[CLIENTS];
      for (int k = 0; k < CLIENTS; ++k) floor[k] = acked[k];
      Reply q = timed([&] { return client.Query({"Ranking", "load", "1-1"}, "orderBy=score&limitToLast=100"); });
      if (q.status != 200) return problem(id + ": query failed");
      json prev;
      std::string prevKey;
      for (const auto& row : q.body["children"]) {
        const std::string key = row[0];
        const json& v = row[1];
        const int who = std::stoi(key.substr(4));
        const int r = v.value("round", -100);
        // A snapshot: each entry whole, no older than what was confirmed before the query,
        // no newer than what had been sent by its end, and in ranking order.
        if (!v.contains("userName") || v["score"] != r * 10 + who % 3) problem("torn entry " + v.dump());
        if (r < floor[who] || r > sent[who]) problem(key + " at round " + std::to_string(r) + " outside [" + std::to_string(floor[who]) + ", " + std::to_string(sent[who].load()) + "]");
        if (!prev.is_null() && (prev > v["score"] || (prev == v["score"] && prevKey >= key))) problem("out of order at " + key);
        prev = v["score"];
        prevKey = key;
      }
    }
    std::lock_guard<std::mutex> l(m);
    latencies.insert(latencies.end(), mine.begin(), mine.end());
  };

  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < CLIENTS; ++c) threads.emplace_back(run, c);
  for (auto& t : threads) t.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (const auto& p : problems) ADD_FAILURE() << p;

  // No lost update: every client's last confirmed write is there, through either process.
  int lost = 0;
  ServerClient reader(urls[1]);
  Reply ranking = reader.Query({"Ranking", "load", "1-1"}, "orderBy=score");
  ASSERT_EQ(ranking.status, 200);
  EXPECT_EQ(ranking.body["children"].size(), static_cast<std::size_t>(CLIENTS));
  for (int c = 0; c < CLIENTS; ++c) {
    const std::string id = "load" + std::to_string(c);
    if (acked[c] != ROUNDS - 1 || reader.Get({"Ranking", "load", "1-1", id, "round"}).body["value"] != ROUNDS - 1) ++lost;
    ServerClient owner(urls[0]);
    ASSERT_EQ(owner.Device(id).status, 200);
    if (owner.Get({"Player", id, "round"}).body["value"] != ROUNDS - 1) ++lost;
  }
  EXPECT_EQ(lost, 0);

  std::sort(latencies.begin(), latencies.end());
  const double p99 = latencies.empty() ? 0 : latencies[static_cast<std::size_t>(0.99 * static_cast<double>(latencies.size() - 1))];
  const double p50 = latencies.empty() ? 0 : latencies[latencies.size() / 2];
  std::printf("server load: %d clients on 2 processes, %zu requests in %.2f s = %.0f requests/s, p50 %.1f ms, p99 %.1f ms, lost updates %d\n",
              CLIENTS, latencies.size(), seconds, static_cast<double>(latencies.size()) / seconds, p50, p99, lost);
}

}  // namespace
}  // namespace bh::test
