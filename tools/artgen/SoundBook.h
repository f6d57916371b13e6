#pragma once
// Placeholder sounds described in JSON: effects as layered voices with pitch sweeps and
// envelopes, music as looping step patterns; rendered to mono samples.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bh::artgen {

struct RenderedSound {
  std::string name;  ///< resource name below sound/, e.g. "coin_pickup"
  int sampleRate = 22050;
  std::vector<float> samples;  ///< mono, -1..1
  /// A further resource path the game asks for ("SE/Enemy/Boss/Punch"); empty for none.
  std::string resource;
};

class SoundBook {
 public:
  /// Renders every effect and music loop; throws ContentError naming the offending entry.
  static std::vector<RenderedSound> Render(const nlohmann::json& description, const std::string& file);
};

/// 16-bit mono PCM WAV bytes of a sound (samples clamped to -1..1).
[[nodiscard]] std::string EncodeWav(const RenderedSound& sound);

}  // namespace bh::artgen
