#pragma once
// A loaded scene: a named list of root objects.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace bh {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  [[nodiscard]] const std::string& path() const noexcept { return path_; }
  [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& roots() const noexcept { return roots_; }
  [[nodiscard]] int rootCount() const noexcept { return static_cast<int>(roots_.size()); }
  [[nodiscard]] bool isLoaded() const noexcept { return loaded_; }
  /// Root or descendant by "a/b/c" path of names; nullptr when absent.
  [[nodiscard]] GameObject* FindPath(std::string_view path) const;
  /// The scene file's "settings" object (gravity, stage values read by subsystems).
  [[nodiscard]] const nlohmann::json& settings() const noexcept { return settings_; }

 private:
  friend class World;
  friend class GameObject;
  std::string name_;
  std::string path_;
  bool loaded_ = true;
  nlohmann::json settings_ = nlohmann::json::object();
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace bh
