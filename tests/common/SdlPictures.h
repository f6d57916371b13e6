/*
 * Switches SDL to offscreen video and software rendering through environment variables, and loads
 * image files into surfaces whose pixels tests can sample and count. UseOffscreenVideo has to run
 * before SDL starts video, because SDL reads the driver choice then.
 */
#pragma once
// Offscreen SDL for tests: no display, software rendering, pictures read back from PNG.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace bh::test {

inline void UseOffscreenVideo() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
}

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

/// A PNG read into RGBA pixels.
class Picture {
 public:
  explicit Picture(const std::string& file) {
    if (SDL_Surface* s = IMG_Load(file.c_str())) {
      // RGBA32 means R, G, B, A in byte order on either endianness, which At relies on.
      surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
    }
  }
  ~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  // The surface has one owner; a copy would free it twice.
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  [[nodiscard]] bool ok() const { return surface_ != nullptr; }
  [[nodiscard]] int width() const { return surface_ ? surface_->w : 0; }
  [[nodiscard]] int height() const { return surface_ ? surface_->h : 0; }
  // Needs a loaded picture and coordinates inside it; nothing is checked here.
  [[nodiscard]] Rgba At(int x, int y) const {
    auto* p = static_cast<const unsigned char*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  /// Pixels in [x0, x1) x [y0, y1) that match; their centroid in `cx`, `cy`.
  int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgba)>& match, double* cx = nullptr,
            double* cy = nullptr) const {
    int n = 0;
    double sx = 0, sy = 0;
    for (int y = std::max(0, y0); y < std::min(height(), y1); ++y)
      for (int x = std::max(0, x0); x < std::min(width(), x1); ++x)
        if (match(At(x, y))) {
          ++n;
          sx += x;
          sy += y;
        }
    // With no match, `cx` and `cy` keep the caller's values.
    if (cx && n) *cx = sx / n;
    if (cy && n) *cy = sy / n;
    return n;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

// Alpha is ignored; with tolerance 24, a target of 200 accepts 176 to 224.
inline bool Near(Rgba c, int r, int g, int b, int tol = 24) {
  return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

}  // namespace bh::test
