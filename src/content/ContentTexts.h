#pragma once
// How the content windows turn a text key into the shown text. The text table lives in a
// later subsystem, which installs its lookup here; until then a key shows as itself.
#include <functional>
#include <string>

namespace bh {

struct ContentTexts {
  static std::function<std::string(const std::string& key)> lookup;
  [[nodiscard]] static std::string Get(const std::string& key) { return lookup ? lookup(key) : key; }
};

}  // namespace bh
