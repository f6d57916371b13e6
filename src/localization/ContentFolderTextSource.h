#pragma once
// The text tables read from the application's content folder instead of downloaded
// packages: "local_data/ja" is content/localization/ja.json, holding the one text asset
// "ja_JP" (and "local_data/en" likewise, "en_US"). The same sources are what the content
// packer puts into those packages; this stands in until the download path serves them.
#include <filesystem>

#include "localization/TextPackageSource.h"
#include "platform/core/fwd.h"

namespace bh {

class ContentFolderTextSource : public ITextPackageSource {
 public:
  /// Answers are posted on `world`'s main loop, as a download's would be.
  ContentFolderTextSource(World& world, std::filesystem::path contentRoot);
  void Fetch(const std::string& bundleName, std::function<void(std::unique_ptr<TextPackage>)> done) override;
  /// The source file of a text-table package ("local_data/ja" → <root>/localization/ja.json).
  [[nodiscard]] static std::filesystem::path SourceFile(const std::filesystem::path& contentRoot,
                                                        const std::string& bundleName);

 private:
  World& world_;
  std::filesystem::path root_;
};

}  // namespace bh
