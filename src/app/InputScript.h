#pragma once
// Scripted touches for headless runs: a JSON array of
// {"frame": k, "touches": [{"id": 0, "phase": "began", "x": px, "y": py}], "axes": {"Vertical": v},
//  "text": "typed"}.
// A frame whose entry has no touches keeps every touch that has not ended, as stationary;
// an axis keeps its value until an entry changes it; text is typed into the input field
// being edited at that frame (a tap on a field starts editing it).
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
  /// Axis values the script sets at `frame` (empty when it changes none).
  [[nodiscard]] const std::map<std::string, float>& AxesFor(long long frame) const;
  /// Text typed at `frame` ("" when none).
  [[nodiscard]] const std::string& TextFor(long long frame) const;
  [[nodiscard]] bool empty() const noexcept { return frames_.empty() && axes_.empty() && text_.empty(); }

 private:
  std::map<long long, std::vector<Touch>> frames_;
  std::map<long long, std::map<std::string, float>> axes_;
  std::map<long long, std::string> text_;
};

/// Collects what was applied, frame by frame, in the script format.
class InputRecorder {
 public:
  void Add(long long frame, const std::vector<Touch>& touches, const std::map<std::string, float>& axes = {},
           const std::string& text = {});
  [[nodiscard]] nlohmann::json ToJson() const { return entries_; }

 private:
  nlohmann::json entries_ = nlohmann::json::array();
};

}  // namespace bh
