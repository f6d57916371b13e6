#pragma once
// Scripted touches for headless runs: a JSON array of
// {"frame": k, "touches": [{"id": 0, "phase": "began", "x": px, "y": py}]}.
// A frame the script does not list keeps every touch that has not ended, as stationary.
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "platform/core/Input.h"

namespace bh {

class InputScript {
 public:
  /// Parses a script; throws ContentError naming `file` and the JSON pointer of a problem.
  static InputScript Parse(const nlohmann::json& j, const std::string& file);
  static InputScript Load(const std::string& file);

  /// The touches of `frame`, given what the previous frame had.
  [[nodiscard]] std::vector<Touch> TouchesFor(long long frame, const std::vector<Touch>& previous) const;
  [[nodiscard]] bool empty() const noexcept { return frames_.empty(); }

 private:
  std::map<long long, std::vector<Touch>> frames_;
};

/// Collects what was applied, frame by frame, in the script format.
class InputRecorder {
 public:
  void Add(long long frame, const std::vector<Touch>& touches);
  [[nodiscard]] nlohmann::json ToJson() const { return entries_; }

 private:
  nlohmann::json entries_ = nlohmann::json::array();
};

}  // namespace bh
