#pragma once
// Reads the data under content/: scenes, templates and other JSON files, with errors that
// name the file and the place in it.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Template.h"

namespace bh {

class ContentStore {
 public:
  explicit ContentStore(std::filesystem::path root);
  /// content/ beside the program, or $BRINDLEHOP_CONTENT, or the source tree's.
  [[nodiscard]] static std::filesystem::path DefaultRoot();

  [[nodiscard]] const std::filesystem::path& root() const noexcept { return root_; }
  /// A scene name ("sandbox" = content/scenes/sandbox.json) or a path to a scene file.
  /// Throws ContentError when there is no such scene.
  [[nodiscard]] std::filesystem::path ResolveScene(const std::string& nameOrPath) const;
  /// ReadJsonFile: bounded in size and depth; any failure a ContentError with line and column.
  [[nodiscard]] static nlohmann::json LoadJson(const std::filesystem::path& file);
  /// A template by name ("enemies/walker"), parsed once and cached.
  [[nodiscard]] std::shared_ptr<const Template> GetTemplate(const std::string& name);
  /// Path relative to the content root, for messages.
  [[nodiscard]] std::string Relative(const std::filesystem::path& p) const;
  /// A resource path ("sound/coin") resolved against the content root; empty when absent.
  [[nodiscard]] std::filesystem::path FindResource(const std::string& path, const std::string& ext = "") const;

 private:
  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<const Template>> templates_;
};

}  // namespace bh
