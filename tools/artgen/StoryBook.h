#pragma once
// Story pictures: scenes built from a colour theme per chapter (sky, backdrop shapes), a cast
// of characters described once in their own frame and placed, scaled and mirrored per
// picture, and extra shapes; each scene becomes a sprite description for SpriteBook.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SpriteBook.h"

namespace bh::artgen {

struct StoryPicture {
  std::string package;  ///< "storysprite/chapter3"
  std::string name;     ///< the picture asset, "03-10-02"
  Canvas canvas;
};

class StoryBook {
 public:
  /// The sprite descriptions of every picture, in order ({"palette", "sprites"}, each sprite
  /// named "p<i>"); throws ContentError naming the offending entry.
  [[nodiscard]] static nlohmann::json Expand(const nlohmann::json& description, const std::string& file);
  /// Renders every picture of a description.
  [[nodiscard]] static std::vector<StoryPicture> Render(const nlohmann::json& description, const std::string& file,
                                                        TextRasterizer& text);
};

}  // namespace bh::artgen
