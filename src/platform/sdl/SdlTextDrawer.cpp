/*
 * Turns laid-out text into textured quads: DrawString finds or makes a layout and hands it to
 * Draw, which walks one page's characters and takes each texture from GlyphOf, which gets its font
 * from Font. Fonts and glyph textures are made on first use and kept until the destructor. Glyphs
 * are rendered white and tinted at draw time, so one texture serves every colour. A font that
 * fails to open sets failed_, after which Draw returns at once.
 */
#include "platform/sdl/SdlTextDrawer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/sdl/SdlDrawOps.h"

namespace bh {

namespace {
constexpr int MIN_PX = 4, MAX_PX = 400;
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

SdlTextDrawer::SdlTextDrawer(SDL_Renderer* renderer) : renderer_(renderer) {}

// The renderer must still exist here, since destroying it would already have freed its textures.
SdlTextDrawer::~SdlTextDrawer() {
  for (auto& [k, g] : glyphs_)
    if (g.texture) SDL_DestroyTexture(g.texture);
  for (auto& [px, f] : fonts_) TTF_CloseFont(f);
}

bool SdlTextDrawer::available() { return Font(16) != nullptr; }

TTF_Font* SdlTextDrawer::Font(int px) {
  if (failed_) return nullptr;
  px = std::clamp(px, MIN_PX, MAX_PX);
  if (auto it = fonts_.find(px); it != fonts_.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    failed_ = true;
    Log::Error(std::string("text: TTF_Init failed: ") + TTF_GetError());
    return nullptr;
  }
  TTF_Font* f = TTF_OpenFontIndex(FONT_PATH, px, 0);
  if (!f) {
    failed_ = true;
    Log::Error(std::string("text: cannot open ") + FONT_PATH + ": " + TTF_GetError() + " (text is not drawn)");
    return nullptr;
  }
  fonts_.emplace(px, f);
  return f;
}

const SdlTextDrawer::Glyph& SdlTextDrawer::GlyphOf(char32_t code, int px) {
  px = std::clamp(px, MIN_PX, MAX_PX);
  // px is at most 400 and fits the low ten bits, so no two pairs share a key: code 65 at 16 px
  // gives 65 * 1024 + 16 = 66576.
  const std::uint64_t key = (static_cast<std::uint64_t>(code) << 10) | static_cast<std::uint64_t>(px);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph g;
  if (TTF_Font* f = Font(px)) {
    SDL_Color white{255, 255, 255, 255};
    if (SDL_Surface* s = TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(code), white)) {
      g.texture = SDL_CreateTextureFromSurface(renderer_, s);
      g.w = s->w;
      g.h = s->h;
      if (g.texture) SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(s);
    }
  }
  // A character that could not be rendered is stored too, with a null texture, so it is not tried
  // again and Draw skips it.
  return glyphs_.emplace(key, g).first->second;
}

void SdlTextDrawer::Draw(const TextLayout& layout, int page, int visibleCharacters, float originX, float originY,
                         float scale, float alpha) {
  if (layout.pages.empty() || !Font(16)) return;
  page = std::clamp(page, 0, static_cast<int>(layout.pages.size()) - 1);
  const TextPage& p = layout.pages[static_cast<std::size_t>(page)];
  int last = p.lastCharacterIndex;
  // The count runs from the start of the layout, not of the page: for a page of characters 10 to
  // 19 with 15 visible, last becomes 14 and five are drawn.
  if (visibleCharacters >= 0) last = std::min(last, visibleCharacters - 1);
  for (int i = p.firstCharacterIndex; i <= last && i < layout.characterCount(); ++i) {
    const LaidChar& c = layout.chars[static_cast<std::size_t>(i)];
    if (c.code == U'\n' || c.code == U' ' || c.code == U'\t' || c.code == 0x3000) continue;
    // The glyph is rendered at its final pixel size and copied unstretched: size 15 at scale 1.5
    // is 22.5, rounded to 23.
    const int px = static_cast<int>(std::lround(static_cast<float>(c.size) * scale));
    const Glyph& g = GlyphOf(c.code, px);
    if (!g.texture) continue;
    const SDL_Color mod{Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a * alpha)};
    SDL_FRect dst{originX + c.x * scale, originY + c.y * scale, static_cast<float>(g.w), static_cast<float>(g.h)};
    if (ops_) {
      ops_->Copy(g.texture, nullptr, dst, mod, SDL_BLENDMODE_BLEND);
    } else {
      SDL_SetTextureColorMod(g.texture, mod.r, mod.g, mod.b);
      SDL_SetTextureAlphaMod(g.texture, mod.a);
      SDL_RenderCopyF(renderer_, g.texture, nullptr, &dst);
    }
    ++calls_;
  }
}

void SdlTextDrawer::DrawString(std::string_view text, float x, float y, int size, Color color) {
  auto it = std::find_if(strings_.begin(), strings_.end(), [&](const auto& e) {
    return e.first.size == size && e.first.color == color && e.first.text == text;
  });
  if (it == strings_.end()) {
    if (strings_.size() >= MAX_STRINGS) strings_.clear();
    TextStyle style;
    style.fontSize = size;
    style.wrap = false;
    style.color = color;
    strings_.emplace_back(StringKey{std::string(text), size, color}, LayoutText(text, style, {0, 0}));
    // The insertion may have moved the vector's storage, so the iterator is taken again.
    it = strings_.end() - 1;
  }
  Draw(it->second, 0, -1, x, y, 1.0f);
}

}  // namespace bh
