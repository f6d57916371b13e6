#pragma once
// The replay of the run in progress, kept by the program that steps the world. Only a run
// that can happen again exactly (fixed frame time, started at its scene) has one; the
// ranking entries it files carry it.
#include <optional>
#include <string>

namespace bh {

class IRunRecording {
 public:
  virtual ~IRunRecording() = default;
  /// Every frame stepped so far as a packed replay (zlib, base64), or nothing when the run
  /// cannot be packed.
  [[nodiscard]] virtual std::optional<std::string> PackedReplay() const = 0;
};

}  // namespace bh
