#pragma once
// Textures of the generated sprites by resource path, each in the variants the looks need:
// as drawn, frozen (cold grey-blue) and silhouette (white, for the hit flash).
#include <map>
#include <string>
#include <string_view>

#include "platform/render/GeneratedAssets.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace bh {

enum class TextureVariant { Normal, Frozen, Silhouette };

class SdlTextureCache {
 public:
  SdlTextureCache(SDL_Renderer* renderer, GeneratedAssets assets);
  ~SdlTextureCache();
  SdlTextureCache(const SdlTextureCache&) = delete;
  SdlTextureCache& operator=(const SdlTextureCache&) = delete;

  /// nullptr when the resource has no image (logged once per path).
  SDL_Texture* Get(std::string_view resourcePath, TextureVariant variant);

  /// The frozen look of one pixel: its luminance on a cold blue ramp.
  static void FrozenPixel(unsigned char& r, unsigned char& g, unsigned char& b) noexcept;

 private:
  struct Entry {
    SDL_Texture* variants[3] = {nullptr, nullptr, nullptr};
    bool loaded = false;
  };
  SDL_Renderer* renderer_;
  GeneratedAssets assets_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace bh
