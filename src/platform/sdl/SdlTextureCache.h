#pragma once
// Textures of the generated sprites by resource path, each in the variants the looks need:
// as drawn, frozen (cold grey-blue) and silhouette (white, for the hit flash).
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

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
  /// The picture drawn for the resource facing left ("PATH@left": a sprite with letters,
  /// which a mirror image would show backwards); nullptr, silently, when it has none.
  SDL_Texture* FacingLeft(std::string_view resourcePath, TextureVariant variant, const ContentStore* loaded = nullptr);

  /// `texture` (one of this cache's) at exactly w x h pixels: a copy stretched once and
  /// kept, so the software renderer copies it pixel for pixel instead of stretching it on
  /// every frame; `texture` itself at its own size, or when the copy is not worth making
  /// (very large, or too many new sizes this frame: sizes that change every frame).
  SDL_Texture* Scaled(SDL_Texture* texture, int w, int h);
  /// Whether a stretched copy has no transparent pixel.
  [[nodiscard]] bool Opaque(SDL_Texture* scaled) const { return opaque_.contains(scaled); }
  /// The opaque middle of a stretched copy (`rect`, in its pixels) as a texture of its own in
  /// the window's pixel format, which the software renderer copies row by row without
  /// converting or blending; nullptr when the copy has none of at least MIN_CORE_PIXELS.
  struct Core {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
  };
  [[nodiscard]] const Core* OpaqueCore(SDL_Texture* scaled) const {
    auto it = cores_.find(scaled);
    return it == cores_.end() ? nullptr : &it->second;
  }
  /// Below this an opaque middle saves less than the extra copies for its edges cost.
  static constexpr int MIN_CORE_PIXELS = 32 * 32;
  /// Counts textures destroyed (a later one may reuse the address with other pixels).
  [[nodiscard]] unsigned long generation() const noexcept { return generation_; }
  /// A new frame: its budget of new stretched copies.
  void BeginFrame() noexcept { newScaled_ = 0; }
  static constexpr int MAX_NEW_SCALED_A_FRAME = 48;
  static constexpr std::size_t MAX_SCALED = 1024;
  /// One copy at most this big (a backdrop a little larger than a 1080x1920 screen, twice);
  /// all copies together at most ALL_SCALED_PIXELS (4 bytes each), else they are made again.
  static constexpr long long MAX_SCALED_PIXELS = 2LL * 1200LL * 2100LL;
  static constexpr long long ALL_SCALED_PIXELS = 24LL * 1024LL * 1024LL;

  /// A block of one colour, SOLID_SIZE pixels square and without an alpha channel: a large
  /// translucent fill is drawn as copies of it at the fill's opacity, which SDL's software
  /// renderer blends several times faster than the fill itself. Kept per colour (at most
  /// MAX_SOLIDS, else made again).
  SDL_Texture* Solid(unsigned char r, unsigned char g, unsigned char b);
  static constexpr int SOLID_SIZE = 256;
  static constexpr std::size_t MAX_SOLIDS = 32;

  /// The frozen look of one pixel: its luminance on a cold blue ramp.
  static void FrozenPixel(unsigned char& r, unsigned char& g, unsigned char& b) noexcept;

 private:
  struct Entry {
    SDL_Texture* variants[3] = {nullptr, nullptr, nullptr};
    unsigned long revision = 0;  ///< of the loaded picture it was made from; 0 for a file
  };
  /// The three variants of a decoded picture (takes the surface).
  void MakeVariants(Entry& e, SDL_Surface* loaded, const std::string& path, const std::string& from);
  void Free(Entry& e);
  void DropScaled();
  SDL_Renderer* renderer_;
  GeneratedAssets assets_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::map<std::string, std::string, std::less<>> leftOf_;  // PATH@left by PATH; empty when it does not exist
  std::map<SDL_Texture*, SDL_Surface*> sources_;  // each texture's pixels, for stretched copies
  std::map<std::tuple<SDL_Texture*, int, int>, SDL_Texture*> scaled_;
  std::set<SDL_Texture*> opaque_;
  std::map<SDL_Texture*, Core> cores_;  // by stretched copy
  std::map<unsigned, SDL_Texture*> solids_;  // by 0xRRGGBB
  long long scaledPixels_ = 0;
  int newScaled_ = 0;
  unsigned long generation_ = 0;
};

}  // namespace bh
