#pragma once
// A content package: a zip archive held in memory, read by entry name. Its scenes
// ("scenes/NAME.json") become loadable by name once it is mounted into a content store;
// unloading it keeps what was already built from it.
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ContentStore.h"

namespace bh {

class ContentPackage : public SceneSource {
 public:
  /// Opens zip bytes; nullptr (with the reason in *error) when they are no readable archive.
  [[nodiscard]] static std::shared_ptr<ContentPackage> Open(const std::string& bytes, std::string label,
                                                            std::string* error = nullptr);

  /// Where it came from (the request's address), for messages.
  [[nodiscard]] const std::string& label() const noexcept { return label_; }
  /// Entry names in archive order; empty once unloaded.
  [[nodiscard]] std::vector<std::string> EntryNames() const;
  /// An entry's bytes; nullopt when absent or unloaded.
  [[nodiscard]] std::optional<std::string> ReadEntry(const std::string& entry) const;
  /// A text asset by name: the entry NAME, NAME.json or NAME.txt; nullopt when absent.
  [[nodiscard]] std::optional<std::string> LoadText(const std::string& assetName) const;
  /// A picture asset by name: the entry NAME.png or NAME (encoded bytes); nullopt when absent.
  [[nodiscard]] std::optional<std::string> LoadImage(const std::string& assetName) const;
  /// Names of the scenes it holds (entries "scenes/NAME.json").
  [[nodiscard]] std::vector<std::string> SceneNames() const;
  /// Makes its scenes loadable by name through `store` while the package stays loaded.
  static void Mount(ContentStore& store, const std::shared_ptr<ContentPackage>& package);
  /// Frees the entries; `unloadAllLoadedObjects` false keeps scenes already built from it.
  /// Either way its scenes can no longer be loaded by name.
  void Unload(bool unloadAllLoadedObjects);
  [[nodiscard]] bool isLoaded() const noexcept { return loaded_; }

  // SceneSource
  [[nodiscard]] const nlohmann::json* FindScene(const std::string& name) const override;

 private:
  std::string label_;
  bool loaded_ = true;
  std::vector<std::string> order_;
  std::map<std::string, std::string> entries_;
  mutable std::map<std::string, nlohmann::json> parsedScenes_;
};

}  // namespace bh
