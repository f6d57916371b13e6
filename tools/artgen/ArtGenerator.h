#pragma once
// Builds the placeholder art and sound from their descriptions into an output folder:
// <out>/sprites/<name>.png and <out>/sound/<name>.wav, plus <out>/<resource>.wav for a sound
// that also carries the game's own resource path, and the story pictures as
// <out>/storysprite/<chapterN or tutorial>/<name>.png for the packer.
#include <filesystem>
#include <string>

namespace bh::artgen {

struct ArtGeneratorOptions {
  std::filesystem::path spritesFile;  ///< content/art/sprites.json
  std::filesystem::path soundsFile;   ///< content/art/sounds.json
  std::filesystem::path storiesFile;  ///< content/art/story.json; empty for none
  std::filesystem::path outDir;       ///< e.g. build/generated
  std::filesystem::path fontFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  std::filesystem::path sheetFile;    ///< optional contact sheet of every sprite; empty for none
};

struct ArtGeneratorResult {
  bool ok = false;
  std::string error;  ///< why nothing was written, when !ok
  int sprites = 0;
  int sounds = 0;
  int pictures = 0;
};

class ArtGenerator {
 public:
  /// Renders everything in memory first, so a bad description leaves the previous output
  /// untouched; then replaces the files and removes ones no longer described.
  [[nodiscard]] static ArtGeneratorResult Run(const ArtGeneratorOptions& options);
};

}  // namespace bh::artgen
