#include "platform/sdl/SdlTextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/Log.h"

namespace bh {

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer, GeneratedAssets assets)
    : renderer_(renderer), assets_(std::move(assets)) {}

SdlTextureCache::~SdlTextureCache() {
  for (auto& [path, e] : entries_)
    for (SDL_Texture* t : e.variants)
      if (t) SDL_DestroyTexture(t);
}

void SdlTextureCache::FrozenPixel(unsigned char& r, unsigned char& g, unsigned char& b) noexcept {
  // Integer luminance (Rec. 601) so the look is the same on every machine.
  const int y = (299 * r + 587 * g + 114 * b) / 1000;
  r = static_cast<unsigned char>(40 + y * 120 / 255);
  g = static_cast<unsigned char>(70 + y * 150 / 255);
  b = static_cast<unsigned char>(120 + y * 135 / 255);
}

SDL_Texture* SdlTextureCache::Get(std::string_view resourcePath, TextureVariant variant) {
  auto it = entries_.find(resourcePath);
  if (it == entries_.end()) {
    const std::string path(resourcePath);
    Entry e;
    e.loaded = true;
    if (auto file = assets_.Find(path)) {
      SDL_Surface* loaded = IMG_Load(file->string().c_str());
      SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
      if (loaded) SDL_FreeSurface(loaded);
      if (!s) {
        Log::Warning("sprite \"" + path + "\": cannot read " + file->string() + ": " + IMG_GetError());
      } else {
        e.variants[0] = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_LockSurface(s);
        for (int pass = 1; pass <= 2; ++pass) {
          SDL_Surface* v = SDL_DuplicateSurface(s);
          if (!v) break;
          SDL_LockSurface(v);
          for (int y = 0; y < v->h; ++y) {
            auto* row = static_cast<unsigned char*>(v->pixels) + y * v->pitch;
            for (int x = 0; x < v->w; ++x) {
              unsigned char* p = row + x * 4;
              if (pass == 1) FrozenPixel(p[0], p[1], p[2]);
              else p[0] = p[1] = p[2] = 255;
            }
          }
          SDL_UnlockSurface(v);
          e.variants[pass] = SDL_CreateTextureFromSurface(renderer_, v);
          SDL_FreeSurface(v);
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        for (SDL_Texture* t : e.variants)
          if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      }
    }
    it = entries_.emplace(path, e).first;
  }
  return it->second.variants[static_cast<int>(variant)];
}

}  // namespace bh
