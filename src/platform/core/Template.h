#pragma once
// An object tree described by a template file, instantiated any number of times.
#include <nlohmann/json.hpp>

#include <string>

namespace bh {

class Template {
 public:
  Template(std::string name, std::string file, nlohmann::json root)
      : name_(std::move(name)), file_(std::move(file)), root_(std::move(root)) {}
  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  [[nodiscard]] const std::string& file() const noexcept { return file_; }
  /// The root object entry (scene-file object syntax).
  [[nodiscard]] const nlohmann::json& root() const noexcept { return root_; }

 private:
  std::string name_;
  std::string file_;
  nlohmann::json root_;
};

}  // namespace bh
