#pragma once
// Draws laid-out text (rich-text colours and sizes already applied by LayoutText) with the UI
// font through SDL2_ttf, one cached white glyph texture per character and pixel size.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>
#include <string_view>
#include <utility>

#include "platform/ui/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace bh {

class SdlDrawOps;

class SdlTextDrawer {
 public:
  static constexpr const char* FONT_PATH = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

  explicit SdlTextDrawer(SDL_Renderer* renderer);
  ~SdlTextDrawer();
  SdlTextDrawer(const SdlTextDrawer&) = delete;
  SdlTextDrawer& operator=(const SdlTextDrawer&) = delete;

  /// Draws one page of a layout whose box has its top-left at `origin` (pixels, y down),
  /// `scale` pixels per canvas unit; characters from `visibleCharacters` on are hidden
  /// (-1 shows all). `alpha` multiplies every character's.
  void Draw(const TextLayout& layout, int page, int visibleCharacters, float originX, float originY, float scale,
            float alpha = 1.0f);
  /// Lays out and draws a string at a pixel position (top-left), `size` in pixels.
  void DrawString(std::string_view text, float x, float y, int size, Color color);
  /// Glyphs go into `ops` (the backend's frame) instead of straight to the renderer; nullptr
  /// draws straight again.
  void RecordInto(SdlDrawOps* ops) noexcept { ops_ = ops; }
  /// False when the font cannot be opened: text is then not drawn (logged once).
  [[nodiscard]] bool available();
  /// Glyph copies since the last call.
  [[nodiscard]] std::size_t TakeDrawCalls() noexcept {
    const std::size_t n = calls_;
    calls_ = 0;
    return n;
  }

 private:
  struct Glyph {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  TTF_Font* Font(int px);
  const Glyph& GlyphOf(char32_t code, int px);

  SDL_Renderer* renderer_;
  std::map<int, TTF_Font*> fonts_;
  // By character and pixel size (code << 10 | px): every shown character is looked up each frame.
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  // DrawString's layouts by text, size and colour: overlays draw the same lines every frame.
  struct StringKey {
    std::string text;
    int size;
    Color color;
  };
  std::vector<std::pair<StringKey, TextLayout>> strings_;
  static constexpr std::size_t MAX_STRINGS = 64;
  SdlDrawOps* ops_ = nullptr;
  bool failed_ = false;
  std::size_t calls_ = 0;
};

}  // namespace bh
