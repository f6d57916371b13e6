#pragma once
// One frame's SDL drawing as a list, kept until the next frame. The software renderer draws
// into the window's own pixels, which stay from frame to frame: a frame then draws only
// inside the rectangles where its list differs from the last one (the maze while the camera
// rests, the stage under a dimmed window), replaying the whole list clipped there, so every
// pixel comes out as a full redraw would make it.
#include <SDL.h>

#include <cstddef>
#include <vector>

namespace bh {

class SdlDrawOps {
 public:
  explicit SdlDrawOps(SDL_Renderer* renderer) : renderer_(renderer) {}

  /// A rectangle of colour (blended unless `mode` is none).
  void Fill(const SDL_FRect& rect, SDL_Color c, SDL_BlendMode mode);
  /// A texture copy: `src` nullptr for all of it; turned `angle` degrees about `center`
  /// (nullptr: the middle of `dst`) and flipped when asked. `mod` is the colour and alpha
  /// modulation, `mode` the texture's blend mode while it is drawn.
  void Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color mod, SDL_BlendMode mode,
            double angle = 0.0, const SDL_FPoint* center = nullptr, SDL_RendererFlip flip = SDL_FLIP_NONE);
  /// An unturned copy of all of `texture` at `dst` (whole pixels, its own size) whose pixels
  /// inside `middle` (texture pixels) are opaque and also held by `opaque`, a texture of the
  /// window's format: that part is copied from it unblended, the edges around it blended.
  void CopyAround(SDL_Texture* texture, const SDL_FRect& dst, SDL_Texture* opaque, const SDL_Rect& middle);
  /// Untextured triangles.
  void Geometry(const SDL_Vertex* vertices, int count, const int* indices, int indexCount);

  /// Draws the recorded frame and starts the next one: all of it when `everything` (the
  /// pixels are not the last frame's: a first frame, a cleared or resized window, textures
  /// made again), else only where it differs from the last frame. `width` x `height` is the
  /// picture in drawing units.
  void Flush(bool everything, int width, int height);
  /// Pixels drawn over at the last flush, as a share of the picture (1: all of it).
  [[nodiscard]] double lastRedrawn() const noexcept { return lastRedrawn_; }
  [[nodiscard]] std::size_t size() const noexcept { return now_.ops.size(); }
  [[nodiscard]] SDL_Renderer* renderer() const noexcept { return renderer_; }

  /// Above this share of the picture, the frame is drawn whole, unclipped (measured: clipped
  /// passes cost more per pixel than one whole pass).
  static constexpr double WHOLE_ABOVE = 0.3;
  /// Differing rectangles are merged down to at most this many clipped passes.
  static constexpr std::size_t MAX_PASSES = 8;

 private:
  enum class Kind : unsigned char { Fill, Copy, Geometry };
  struct Op {
    Kind kind = Kind::Fill;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    bool hasSrc = false, hasCenter = false;
    SDL_Color color{255, 255, 255, 255};
    SDL_Texture* texture = nullptr;
    SDL_Rect src{0, 0, 0, 0};
    SDL_FRect dst{0, 0, 0, 0};
    double angle = 0.0;
    SDL_FPoint center{0, 0};
    SDL_Texture* middle = nullptr;  ///< CopyAround's opaque part
    SDL_Rect middleRect{0, 0, 0, 0};
    std::size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    SDL_Rect bounds{0, 0, 0, 0};  ///< every pixel it may touch
  };
  struct Frame {
    std::vector<Op> ops;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    void clear() {
      ops.clear();
      vertices.clear();
      indices.clear();
    }
  };
  [[nodiscard]] static bool Same(const Frame& a, const Op& x, const Frame& b, const Op& y);
  /// Rectangles (at most MAX_PASSES) outside which this frame's pixels equal the last one's.
  [[nodiscard]] std::vector<SDL_Rect> Differences(int width, int height) const;
  void Run(const Op& op) const;
  [[nodiscard]] static bool Stretched(const Op& op);
  /// Grows a pass over the whole of every stretched copy it reaches.
  void Widen(SDL_Rect& pass, int width, int height) const;

  SDL_Renderer* renderer_;
  Frame now_, last_;
  double lastRedrawn_ = 1.0;
};

}  // namespace bh
