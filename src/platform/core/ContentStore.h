#pragma once
// Reads the data under content/: scenes, templates and other JSON files, with errors that
// name the file and the place in it.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Template.h"

namespace bh {

/// Scenes that do not live under content/scenes (those of a loaded content package).
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  /// The scene's document, nullptr when the source no longer has it.
  [[nodiscard]] virtual const nlohmann::json* FindScene(const std::string& name) const = 0;
};

class ContentStore {
 public:
  explicit ContentStore(std::filesystem::path root);
  /// content/ beside the program, or $BRINDLEHOP_CONTENT, or the source tree's.
  [[nodiscard]] static std::filesystem::path DefaultRoot();

  [[nodiscard]] const std::filesystem::path& root() const noexcept { return root_; }
  /// A scene name ("sandbox" = content/scenes/sandbox.json) or a path to a scene file.
  /// Throws ContentError when there is no such scene.
  [[nodiscard]] std::filesystem::path ResolveScene(const std::string& nameOrPath) const;
  /// Makes a scene of `source` loadable by name while the source lives and still has it;
  /// it is found before a content/scenes file of the same name.
  void MountScene(const std::string& name, std::weak_ptr<const SceneSource> source);
  /// A scene file's document: a mounted scene's for the paths ResolveScene gives them.
  [[nodiscard]] nlohmann::json LoadSceneDocument(const std::filesystem::path& file) const;
  /// ReadJsonFile: bounded in size and depth; any failure a ContentError with line and column.
  [[nodiscard]] static nlohmann::json LoadJson(const std::filesystem::path& file);
  /// A template by name ("enemies/walker"), parsed once and cached.
  [[nodiscard]] std::shared_ptr<const Template> GetTemplate(const std::string& name);
  /// Path relative to the content root, for messages.
  [[nodiscard]] std::string Relative(const std::filesystem::path& p) const;
  /// A resource path ("sound/coin") resolved against the content root; empty when absent.
  [[nodiscard]] std::filesystem::path FindResource(const std::string& path, const std::string& ext = "") const;

  /// A picture loaded at run time (out of a content package), by the resource path it is
  /// drawn under; renderers take it before any file of that path.
  struct LoadedImage {
    std::string encoded;         ///< PNG bytes
    unsigned long revision = 0;  ///< changes whenever the bytes under the path are replaced
  };
  void PutImage(const std::string& path, std::string encoded);
  /// Forgets the pictures whose paths start with `prefix`.
  void RemoveImages(const std::string& prefix);
  /// nullptr when no picture is loaded under the path.
  [[nodiscard]] const LoadedImage* FindImage(std::string_view path) const;

 private:
  std::filesystem::path root_;
  [[nodiscard]] const nlohmann::json* FindMounted(const std::string& name) const;

  std::map<std::string, std::shared_ptr<const Template>> templates_;
  std::map<std::string, std::vector<std::weak_ptr<const SceneSource>>> mounted_;
  std::map<std::string, LoadedImage, std::less<>> images_;
  unsigned long imageRevision_ = 0;
};

}  // namespace bh
