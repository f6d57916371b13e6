#pragma once
// Placeholder sprites described in JSON (shapes, patterns, faces, letters, auto-tile sets),
// rendered into canvases.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Canvas.h"

namespace bh::artgen {

class TextRasterizer;

struct RenderedSprite {
  std::string name;  ///< resource name below sprites/, e.g. "player" or "ground_a_7"
  Canvas canvas;
};

class SpriteBook {
 public:
  /// A sprite with letters also comes as NAME@left: itself facing left with its letters
  /// unmirrored, which the renderer draws in place of the mirror image.
  static constexpr const char* LEFT_SUFFIX = "@left";
  /// Renders every sprite of a description; throws ContentError naming the offending entry.
  /// `file` is used in messages only.
  static std::vector<RenderedSprite> Render(const nlohmann::json& description, const std::string& file,
                                            TextRasterizer& text);
};

/// Letters through SDL2_ttf; one font file, opened per size on first use.
class TextRasterizer {
 public:
  explicit TextRasterizer(std::filesystem::path fontFile);
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  /// Draws UTF-8 text centred on (cx, cy), `size` pixels high, with an optional outline.
  /// Throws std::runtime_error when the font cannot be opened.
  void Draw(Canvas& target, const std::string& text, float cx, float cy, int size, Rgba colour,
            const Rgba* outline, int outlineWidth);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bh::artgen
