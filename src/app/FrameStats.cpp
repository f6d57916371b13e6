/*
 * Keeps one cost in seconds per frame and turns the list into means, a percentile and a one-line
 * report. Begin snapshots the clock and the global allocation counter; End takes the differences
 * and hands the time to Record, which can also be fed directly. Begin must come before End, which
 * subtracts what Begin stored. Figures are worked out when asked for, and asking changes no state.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/core/World.h"

namespace bh {

namespace {
std::uint64_t NowNs() noexcept {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}
}  // namespace

void FrameStats::Begin() noexcept {
  startAllocations_ = g_allocationCount.load(std::memory_order_relaxed);
  startNs_ = NowNs();
}

void FrameStats::End(std::size_t drawItems) noexcept {
  const std::uint64_t ns = NowNs() - startNs_;
  // Read before Record, whose push_back may allocate, so growing the list of costs is not counted
  // against the frame.
  allocations_ += g_allocationCount.load(std::memory_order_relaxed) - startAllocations_;
  Record(static_cast<double>(ns) * 1e-9, drawItems);
}

void FrameStats::Record(double seconds, std::size_t drawItems) {
  drawItems_ += static_cast<double>(drawItems);
  costs_.push_back(seconds);
}

double FrameStats::meanMs() const noexcept {
  if (costs_.empty()) return 0.0;
  double sum = 0;
  for (double c : costs_) sum += c;
  return sum / static_cast<double>(costs_.size()) * 1e3;
}

double Percentile99Ms(std::vector<double> seconds) {
  if (seconds.empty()) return 0.0;
  std::sort(seconds.begin(), seconds.end());
  // Rank counted from 1: 150 frames give ceil(148.5) = 149, index 148, leaving one dearer frame;
  // 50 give ceil(49.5) = 50, the dearest itself.
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(seconds.size())));
  return seconds[std::clamp<std::size_t>(rank, 1, seconds.size()) - 1] * 1e3;
}

double FrameStats::p99Ms() const { return Percentile99Ms(costs_); }

FrameStats::Window FrameStats::Recent(std::size_t n) const {
  n = std::min(n, costs_.size());
  if (n == 0) return {};
  // A copy of the tail, since the percentile sorts its argument while costs_ must stay in frame
  // order for later calls.
  std::vector<double> last(costs_.end() - static_cast<std::ptrdiff_t>(n), costs_.end());
  double sum = 0;
  for (double c : last) sum += c;
  return {sum / static_cast<double>(n) * 1e3, Percentile99Ms(std::move(last))};
}

double FrameStats::drawItemsPerFrame() const noexcept {
  return costs_.empty() ? 0.0 : drawItems_ / static_cast<double>(costs_.size());
}

double FrameStats::allocationsPerFrame() const noexcept {
  if (!g_allocationsCounted.load(std::memory_order_relaxed)) return -1.0;
  return costs_.empty() ? 0.0 : static_cast<double>(allocations_) / static_cast<double>(costs_.size());
}

std::string FrameStats::Report(const World& world) const {
  char allocs[32] = "not counted";
  if (const double a = allocationsPerFrame(); a >= 0) std::snprintf(allocs, sizeof allocs, "%.1f", a);
  char line[256];
  std::snprintf(line, sizeof line,
                "stats: %zu frames, frame time mean %.3f ms, p99 %.3f ms, draw items %.1f a frame, "
                "live objects %zu, allocations %s a frame",
                frames(), meanMs(), p99Ms(), drawItemsPerFrame(), LiveObjects(world), allocs);
  return line;
}

std::size_t LiveObjects(const World& world) {
  std::size_t n = 0;
  world.ForEachObject([&](GameObject&) { ++n; });
  return n;
}

}  // namespace bh
