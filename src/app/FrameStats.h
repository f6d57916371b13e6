#pragma once
// What --stats reports at the end of a run: frame cost (mean and 99th percentile of the
// measured frames), draw items and heap allocations a frame, and the live objects.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace bh {

class World;

/// Heap allocations so far, counted by the program's own operator new (CountingAllocator.cpp);
/// stays 0 in binaries that do not link it (tests, benchmarks).
inline std::atomic<std::uint64_t> g_allocationCount{0};
/// True where the counting allocator is linked.
inline std::atomic<bool> g_allocationsCounted{false};

class FrameStats {
 public:
  /// Starts timing a frame.
  void Begin() noexcept;
  /// Ends the frame begun last; `drawItems` is what the frame drew.
  void End(std::size_t drawItems) noexcept;
  /// A frame measured elsewhere (seconds).
  void Record(double seconds, std::size_t drawItems);

  [[nodiscard]] std::size_t frames() const noexcept { return costs_.size(); }
  [[nodiscard]] double meanMs() const noexcept;
  /// The cost no more than 1 % of the frames exceed.
  [[nodiscard]] double p99Ms() const;
  [[nodiscard]] double drawItemsPerFrame() const noexcept;
  /// Mean and 99th percentile (ms) of the last `n` frames, for a live overlay.
  struct Window {
    double meanMs = 0, p99Ms = 0;
  };
  [[nodiscard]] Window Recent(std::size_t n) const;
  /// -1 where allocations are not counted.
  [[nodiscard]] double allocationsPerFrame() const noexcept;

  /// One line for stderr, with the world's live objects counted now.
  [[nodiscard]] std::string Report(const World& world) const;

 private:
  std::vector<double> costs_;  // seconds
  std::uint64_t startNs_ = 0, startAllocations_ = 0;
  std::uint64_t allocations_ = 0;
  double drawItems_ = 0;
};

/// The 99th percentile (nearest rank) of `seconds`, in ms; 0 for none.
[[nodiscard]] double Percentile99Ms(std::vector<double> seconds);

/// Objects in every loaded scene, active or not.
[[nodiscard]] std::size_t LiveObjects(const World& world);

}  // namespace bh
