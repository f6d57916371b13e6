#pragma once
// Where the build-generated sprites and sounds live, and how resource paths map onto them:
// "sprites/player" -> <root>/sprites/player.png, "sound/coin_pickup" -> <root>/sound/coin_pickup.wav,
// any other folder a sound: "SE/Enemy/Boss/Punch" -> <root>/SE/Enemy/Boss/Punch.wav.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bh {

class GeneratedAssets {
 public:
  explicit GeneratedAssets(std::filesystem::path root);

  /// $BRINDLEHOP_GENERATED, else a "generated" folder beside the program or one of its
  /// parents, else the build tree's.
  [[nodiscard]] static std::filesystem::path DefaultRoot();

  /// The file behind a resource path; nullopt (and a warning) when the path is malformed,
  /// climbs out of the root, or names no file.
  [[nodiscard]] std::optional<std::filesystem::path> Find(std::string_view resourcePath) const;
  /// The same without the warning; `why` says what is wrong when there is no file.
  [[nodiscard]] std::optional<std::filesystem::path> Locate(std::string_view resourcePath, std::string* why = nullptr) const;

  [[nodiscard]] const std::filesystem::path& root() const noexcept { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace bh
