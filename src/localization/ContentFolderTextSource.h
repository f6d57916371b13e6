#pragma once
// The text tables read from the application's content folder instead of downloaded
// packages: "local_data/ja" is content/localization/ja.json, holding the one text asset
// "ja_JP" (and "local_data/en" likewise, "en_US"). The same sources are what the content
// packer puts into those packages; tests that are not about delivery read them so.
#include <filesystem>

#include "localization/TextPackageSource.h"

namespace bh {

class ContentFolderTextSource : public ITextPackageSource {
 public:
  explicit ContentFolderTextSource(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}
  /// Answers on the next frame, as a download would.
  Sequence Fetch(std::string bundleName, std::function<void(std::unique_ptr<TextPackage>)> done) override;
  /// The source file of a text-table package ("local_data/ja" → <root>/localization/ja.json).
  [[nodiscard]] static std::filesystem::path SourceFile(const std::filesystem::path& contentRoot,
                                                        const std::string& bundleName);

 private:
  std::filesystem::path root_;
};

}  // namespace bh
