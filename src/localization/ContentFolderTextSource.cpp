/*
 * Maps a package name to a JSON file under the content folder and wraps its text as a package with
 * one asset. An empty path from SourceFile means the name was refused. Fetch treats that like an
 * unreadable file: it logs an error and still calls done, with a null package, so the waiting
 * caller can go on.
 */
#include "localization/ContentFolderTextSource.h"

#include "localization/LocalizationManager.h"
#include "platform/core/Log.h"
#include "platform/services/FileSystem.h"

namespace bh {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view PACKAGE_PREFIX = "local_data/";

class FilePackage : public TextPackage {
 public:
  FilePackage(std::string asset, std::string text) : asset_(std::move(asset)), text_(std::move(text)) {}
  std::optional<std::string> LoadText(std::string_view assetName) override {
    // A package made for "ja_JP" gives no text when asked for "en_US", rather than the wrong
    // language.
    if (assetName != asset_) return std::nullopt;
    return text_;
  }

 private:
  std::string asset_, text_;
};
}  // namespace

fs::path ContentFolderTextSource::SourceFile(const fs::path& contentRoot, const std::string& bundleName) {
  if (!bundleName.starts_with(PACKAGE_PREFIX)) return {};
  const std::string code = bundleName.substr(PACKAGE_PREFIX.size());
  // Only the language codes the game has: the name never walks out of the folder.
  if (LocalizationManager::TextAssetName(code).empty()) return {};
  return contentRoot / "localization" / (code + ".json");
}

Sequence ContentFolderTextSource::Fetch(std::string bundleName, std::function<void(std::unique_ptr<TextPackage>)> done) {
  const fs::path file = SourceFile(root_, bundleName);
  std::unique_ptr<TextPackage> package;
  std::string text;
  if (!file.empty() && ReadFile(file, text)) {
    package = std::make_unique<FilePackage>(LocalizationManager::TextAssetName(bundleName.substr(PACKAGE_PREFIX.size())),
                                            std::move(text));
  } else {
    // A refused name has no file path, so the message shows where the name as given would have
    // pointed.
    const fs::path shown = file.empty() ? root_ / "localization" / bundleName : file;
    Log::Error("Failed to GetAssetBundle(file://" + shown.generic_string() + ")");
  }
  co_await WaitFrame();
  done(std::move(package));
}

}  // namespace bh
