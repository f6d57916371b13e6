/*
 * Decodes sprites into textures and keeps them by path, each in three looks, along with copies
 * stretched to the sizes they are drawn at and small single-colour textures. Get loads a picture
 * on first use through MakeVariants, which also keeps the decoded surfaces in sources_; Scaled
 * stretches from those surfaces, because a texture's pixels are not at hand. The cache owns the
 * textures it returns, and generation_ rises when it destroys some of them, so pointers taken
 * before that must not be used afterwards.
 */
#include "platform/sdl/SdlTextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <vector>

#include "platform/core/ContentStore.h"
#include "platform/core/Log.h"

namespace bh {

namespace {
/// A texture of `s` in the layout of the window's pixels (SDL's software blitter blends
/// per-pixel alpha many times faster when the channels of source and target line up).
SDL_Texture* WindowTexture(SDL_Renderer* renderer, SDL_Surface* s) {
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Texture* t = argb ? SDL_CreateTextureFromSurface(renderer, argb) : nullptr;
  SDL_FreeSurface(argb);
  return t;
}

/// The largest opaque rectangle through the middle row of `s` (RGBA32, locked) among those
/// spanning the opaque run around the middle column on each row: the whole picture when it
/// is opaque, most of a rounded block, the square inside a disc.
SDL_Rect OpaqueMiddle(const SDL_Surface* s) {
  const int w = s->w, h = s->h, cx = w / 2, mid = h / 2;
  auto alpha = [&](int x, int y) { return static_cast<const unsigned char*>(s->pixels)[y * s->pitch + x * 4 + 3]; };
  // Each row's opaque run around the middle column, [left, right); empty where it is not opaque.
  std::vector<int> left(static_cast<std::size_t>(h)), right(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    // Runs are half-open, so l == r means empty. With w = 4, cx = 2 and alphas 0, 255, 255, 255
    // the run becomes [1, 4).
    int l = cx, r = cx;
    if (alpha(cx, y) == 255) {
      while (l > 0 && alpha(l - 1, y) == 255) --l;
      while (r < w && alpha(r, y) == 255) ++r;
    }
    left[static_cast<std::size_t>(y)] = l;
    right[static_cast<std::size_t>(y)] = r;
  }
  bool whole = true;
  for (int y = 0; whole && y < h; ++y) whole = left[static_cast<std::size_t>(y)] == 0 && right[static_cast<std::size_t>(y)] == w;
  if (whole) return {0, 0, w, h};
  SDL_Rect best{0, 0, 0, 0};
  long long bestArea = 0;
  // Rows top..bottom through the middle: the span every one of them has.
  int upL = 0, upR = w;
  // For each top row, going up from the middle, the inner loop extends the rectangle downwards and
  // narrows it to the span all its rows share. Spans only shrink, so an empty one ends the loop.
  // With rows [1,3), [0,4), [1,3) the middle row alone gives area 4, and starting from the top row
  // gives 2 * 3 = 6, so the result is {1, 0, 2, 3}.
  for (int top = mid; top >= 0; --top) {
    upL = std::max(upL, left[static_cast<std::size_t>(top)]);
    upR = std::min(upR, right[static_cast<std::size_t>(top)]);
    if (upR <= upL) break;
    int l = upL, r = upR;
    for (int bottom = mid; bottom < h; ++bottom) {
      l = std::max(l, left[static_cast<std::size_t>(bottom)]);
      r = std::min(r, right[static_cast<std::size_t>(bottom)]);
      if (r <= l) break;
      const long long area = static_cast<long long>(r - l) * (bottom - top + 1);
      if (area > bestArea) {
        bestArea = area;
        best = {l, top, r - l, bottom - top + 1};
      }
    }
  }
  return best;
}
}  // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer, GeneratedAssets assets)
    : renderer_(renderer), assets_(std::move(assets)) {}

SdlTextureCache::~SdlTextureCache() {
  DropScaled();
  for (auto& [rgb, t] : solids_) SDL_DestroyTexture(t);
  for (auto& [path, e] : entries_) Free(e);
}

// Scaled copies are keyed by the address of their original, and a later texture could get the same
// address, so they go together with it. The source surface is looked up before the pointer is
// destroyed and cleared.
void SdlTextureCache::Free(Entry& e) {
  DropScaled();
  ++generation_;
  for (SDL_Texture*& t : e.variants) {
    if (auto it = sources_.find(t); it != sources_.end()) {
      SDL_FreeSurface(it->second);
      sources_.erase(it);
    }
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
  }
}

void SdlTextureCache::DropScaled() {
  if (!scaled_.empty()) ++generation_;
  for (auto& [key, t] : scaled_) SDL_DestroyTexture(t);
  for (auto& [t, core] : cores_) SDL_DestroyTexture(core.texture);
  scaled_.clear();
  opaque_.clear();
  cores_.clear();
  scaledPixels_ = 0;
}

// Falls back to the texture it was given whenever no copy can or need be made, so the caller
// always has something to draw. That covers textures without a source surface, such as those from
// Solid, a size equal to the source's, and a spent allowance of new copies.
SDL_Texture* SdlTextureCache::Scaled(SDL_Texture* texture, int w, int h) {
  if (!texture || w <= 0 || h <= 0) return texture;
  const auto key = std::make_tuple(texture, w, h);
  if (auto it = scaled_.find(key); it != scaled_.end()) return it->second;
  auto src = sources_.find(texture);
  if (src == sources_.end() || (src->second->w == w && src->second->h == h)) return texture;
  if (static_cast<long long>(w) * h > MAX_SCALED_PIXELS || newScaled_ >= MAX_NEW_SCALED_A_FRAME) return texture;
  // There is no eviction one by one: a full cache is emptied, which also destroys copies returned
  // earlier.
  if (scaled_.size() >= MAX_SCALED || scaledPixels_ + static_cast<long long>(w) * h > ALL_SCALED_PIXELS) DropScaled();
  ++newScaled_;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return texture;
  // The same filter the renderer stretches with ("linear"), once.
  SDL_Texture* t = SDL_SoftStretchLinear(src->second, nullptr, s, nullptr) == 0 ? WindowTexture(renderer_, s) : nullptr;
  SDL_LockSurface(s);
  const SDL_Rect middle = t ? OpaqueMiddle(s) : SDL_Rect{0, 0, 0, 0};
  SDL_UnlockSurface(s);
  const bool opaque = t && middle.w == w && middle.h == h;
  Core core;
  // The opaque middle gets a texture of its own if it is large enough, so that part can be drawn
  // without blending.
  if (t && middle.w * middle.h >= MIN_CORE_PIXELS) {
    // The window's own layout (no alpha channel): its copy is a plain copy of rows.
    if (SDL_Surface* m = SDL_CreateRGBSurfaceWithFormat(0, middle.w, middle.h, 32, SDL_PIXELFORMAT_RGB888)) {
      // With blending off the blit copies the colours as they are.
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_Rect from = middle;
      if (SDL_BlitSurface(s, &from, m, nullptr) == 0) core.texture = SDL_CreateTextureFromSurface(renderer_, m);
      SDL_FreeSurface(m);
    }
    if (core.texture) {
      SDL_SetTextureBlendMode(core.texture, SDL_BLENDMODE_NONE);
      core.x = middle.x;
      core.y = middle.y;
      core.w = middle.w;
      core.h = middle.h;
    }
  }
  SDL_FreeSurface(s);
  if (!t) return texture;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  scaled_.emplace(key, t);
  if (opaque) opaque_.insert(t);
  if (core.texture) {
    cores_.emplace(t, core);
    // Both textures count towards the limit: a 100 by 100 copy with an 80 by 80 core adds 10000 +
    // 6400 pixels.
    scaledPixels_ += static_cast<long long>(core.w) * core.h;
  }
  scaledPixels_ += static_cast<long long>(w) * h;
  return t;
}

SDL_Texture* SdlTextureCache::Solid(unsigned char r, unsigned char g, unsigned char b) {
  // One byte per channel, so each colour has its own key: (1, 2, 3) becomes 0x010203. A failed
  // creation is not stored and returns null.
  const unsigned rgb = (static_cast<unsigned>(r) << 16) | (static_cast<unsigned>(g) << 8) | b;
  if (auto it = solids_.find(rgb); it != solids_.end()) return it->second;
  if (solids_.size() >= MAX_SOLIDS) {
    ++generation_;
    for (auto& [key, t] : solids_) SDL_DestroyTexture(t);
    solids_.clear();
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, SOLID_SIZE, SOLID_SIZE, 32, SDL_PIXELFORMAT_RGB888);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  // The surface has no alpha channel; blending is set so that an alpha modulation can still fade
  // the colour.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  solids_.emplace(rgb, t);
  return t;
}

void SdlTextureCache::FrozenPixel(unsigned char& r, unsigned char& g, unsigned char& b) noexcept {
  // Integer luminance (Rec. 601) so the look is the same on every machine.
  const int y = (299 * r + 587 * g + 114 * b) / 1000;
  // The luminance is taken before the channels are overwritten. It spans 0 to 255, so black
  // becomes (40, 70, 120), white (160, 220, 255) and pure red, with y = 76, (75, 114, 160);
  // nothing overflows a byte.
  r = static_cast<unsigned char>(40 + y * 120 / 255);
  g = static_cast<unsigned char>(70 + y * 150 / 255);
  b = static_cast<unsigned char>(120 + y * 135 / 255);
}

// Takes ownership of `loaded` and frees it on every path. If it is null or cannot be converted,
// the variants stay null.
void SdlTextureCache::MakeVariants(Entry& e, SDL_Surface* loaded, const std::string& path, const std::string& from) {
  SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  if (!s) {
    Log::Warning("sprite \"" + path + "\": cannot read " + from + ": " + IMG_GetError());
    return;
  }
  e.variants[0] = WindowTexture(renderer_, s);
  // A duplicate is kept because `s` itself is freed at the end.
  if (e.variants[0]) sources_[e.variants[0]] = SDL_DuplicateSurface(s);
  SDL_LockSurface(s);
  for (int pass = 1; pass <= 2; ++pass) {
    SDL_Surface* v = SDL_DuplicateSurface(s);
    if (!v) break;
    SDL_LockSurface(v);
    for (int y = 0; y < v->h; ++y) {
      // Rows are reached through the pitch, which may be larger than four bytes times the width.
      auto* row = static_cast<unsigned char*>(v->pixels) + y * v->pitch;
      for (int x = 0; x < v->w; ++x) {
        unsigned char* p = row + x * 4;
        // Pass 1 gives the frozen look, pass 2 plain white that a colour modulation can tint.
        // Alpha is left alone, so the outline stays the same.
        if (pass == 1) FrozenPixel(p[0], p[1], p[2]);
        else p[0] = p[1] = p[2] = 255;
      }
    }
    SDL_UnlockSurface(v);
    e.variants[pass] = WindowTexture(renderer_, v);
    // The surface now belongs to sources_ and is released by Free.
    if (e.variants[pass]) sources_[e.variants[pass]] = v;
    else SDL_FreeSurface(v);
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  for (SDL_Texture* t : e.variants)
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

SDL_Texture* SdlTextureCache::Get(std::string_view resourcePath, TextureVariant variant, const ContentStore* loaded) {
  const ContentStore::LoadedImage* picture = loaded ? loaded->FindImage(resourcePath) : nullptr;
  auto it = entries_.find(resourcePath);
  // A picture replaced under the same path (a newer package) is decoded again.
  if (it != entries_.end() && picture && it->second.revision != picture->revision) {
    // Entry holds raw pointers, so its textures are freed before it is erased; resetting the
    // iterator then leads into the loading branch below.
    Free(it->second);
    entries_.erase(it);
    it = entries_.end();
  }
  if (it == entries_.end()) {
    const std::string path(resourcePath);
    Entry e;
    if (picture) {
      e.revision = picture->revision;
      // The stream reads the encoded bytes in place, and they are needed only until IMG_Load_RW
      // returns; its argument 1 closes the stream.
      SDL_RWops* rw = SDL_RWFromConstMem(picture->encoded.data(), static_cast<int>(picture->encoded.size()));
      MakeVariants(e, rw ? IMG_Load_RW(rw, 1) : nullptr, path, "its loaded picture");
    } else if (auto file = assets_.Find(path)) {
      MakeVariants(e, IMG_Load(file->string().c_str()), path, file->string());
    }
    // Stored even when nothing was found, so a missing picture is not searched for at every draw.
    it = entries_.emplace(path, e).first;
  }
  return it->second.variants[static_cast<int>(variant)];
}

// Looks once for a picture under the path with "@left" appended and remembers the answer, an empty
// string standing for none. Null tells the caller that there is no such picture, or that it could
// not be decoded.
SDL_Texture* SdlTextureCache::FacingLeft(std::string_view resourcePath, TextureVariant variant, const ContentStore* loaded) {
  auto it = leftOf_.find(resourcePath);
  if (it == leftOf_.end()) {
    std::string left = std::string(resourcePath) + "@left";
    const bool has = (loaded && loaded->FindImage(left)) || assets_.Locate(left).has_value();
    it = leftOf_.emplace(std::string(resourcePath), has ? std::move(left) : std::string()).first;
  }
  return it->second.empty() ? nullptr : Get(it->second, variant, loaded);
}

}  // namespace bh
