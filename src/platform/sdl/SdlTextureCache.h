#pragma once
// Textures of the generated sprites by resource path, each in the variants the looks need:
// as drawn, frozen (cold grey-blue) and silhouette (white, for the hit flash).
#include <map>
#include <string>
#include <string_view>

#include "platform/render/GeneratedAssets.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace bh {

class ContentStore;

enum class TextureVariant { Normal, Frozen, Silhouette };

class SdlTextureCache {
 public:
  SdlTextureCache(SDL_Renderer* renderer, GeneratedAssets assets);
  ~SdlTextureCache();
  SdlTextureCache(const SdlTextureCache&) = delete;
  SdlTextureCache& operator=(const SdlTextureCache&) = delete;

  /// nullptr when the resource has no image (logged once per path). A picture `loaded`
  /// holds under the path (one of a content package) comes before a generated file.
  SDL_Texture* Get(std::string_view resourcePath, TextureVariant variant, const ContentStore* loaded = nullptr);

  /// The frozen look of one pixel: its luminance on a cold blue ramp.
  static void FrozenPixel(unsigned char& r, unsigned char& g, unsigned char& b) noexcept;

 private:
  struct Entry {
    SDL_Texture* variants[3] = {nullptr, nullptr, nullptr};
    unsigned long revision = 0;  ///< of the loaded picture it was made from; 0 for a file
  };
  /// The three variants of a decoded picture (takes the surface).
  void MakeVariants(Entry& e, SDL_Surface* loaded, const std::string& path, const std::string& from);
  static void Free(Entry& e);
  SDL_Renderer* renderer_;
  GeneratedAssets assets_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace bh
