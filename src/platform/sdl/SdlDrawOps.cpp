/*
 * Records a frame's draw calls as a list of ops and, at Flush, redraws only the parts of the
 * picture that differ from the previous frame. Fill, Copy, CopyAround and Geometry append to now_,
 * each op with a pixel box around what it draws. Flush compares now_ with last_ through
 * Differences and Same, grows the resulting rectangles with Widen and replays the ops through Run
 * under a clip, or runs the whole list when a partial redraw would not match or would save too
 * little. The lists are then swapped, so a frame must be recorded completely before its Flush,
 * with its textures still alive.
 */
#include "platform/sdl/SdlDrawOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bh {

namespace {
// Pixels an op may reach beyond its rectangle: rounding to whole pixels and the linear
// filter's reach.
constexpr int MARGIN = 2;

// Rounds outwards, then adds the margin: 10.4 to 20.2 becomes 8 to 23, a width of 15. Ends that
// come reversed cannot give a negative size.
SDL_Rect Around(float x0, float y0, float x1, float y1) {
  const int l = static_cast<int>(std::floor(x0)) - MARGIN, t = static_cast<int>(std::floor(y0)) - MARGIN;
  const int r = static_cast<int>(std::ceil(x1)) + MARGIN, b = static_cast<int>(std::ceil(y1)) + MARGIN;
  return {l, t, std::max(0, r - l), std::max(0, b - t)};
}

// The cast comes before the product, so large rectangles are multiplied in 64 bits.
long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
// Floats are compared exactly: a shift of a fraction of a pixel can change the filtered result, so
// it counts as a difference.
bool SameRect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && SameColor(a.color, b.color) &&
         a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}
}  // namespace

void SdlDrawOps::Fill(const SDL_FRect& rect, SDL_Color c, SDL_BlendMode mode) {
  Op op;
  op.kind = Kind::Fill;
  op.dst = rect;
  op.color = c;
  op.mode = mode;
  op.bounds = Around(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h);
  now_.ops.push_back(op);
}

void SdlDrawOps::Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color mod, SDL_BlendMode mode,
                      double angle, const SDL_FPoint* center, SDL_RendererFlip flip) {
  Op op;
  op.kind = Kind::Copy;
  op.texture = texture;
  // Source and centre are copied by value, since the op is run after the caller's pointers may
  // have gone.
  if (src) {
    op.hasSrc = true;
    op.src = *src;
  }
  op.dst = dst;
  op.color = mod;
  op.mode = mode;
  op.angle = angle;
  op.flip = flip;
  if (center) {
    op.hasCenter = true;
    op.center = *center;
  }
  if (angle == 0.0) {
    op.bounds = Around(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
  } else {
    // Turned about its centre: within the circle through its farthest corner.
    const float cx = dst.x + (center ? center->x : dst.w * 0.5f), cy = dst.y + (center ? center->y : dst.h * 0.5f);
    // The centre is relative to dst and may lie off the middle, so the farther side counts on each
    // axis. A 100 by 50 copy turned about its middle gives 50 and 25, a reach of about 55.9.
    const float dx = std::max(std::fabs(cx - dst.x), std::fabs(dst.x + dst.w - cx));
    const float dy = std::max(std::fabs(cy - dst.y), std::fabs(dst.y + dst.h - cy));
    const float reach = std::sqrt(dx * dx + dy * dy);
    op.bounds = Around(cx - reach, cy - reach, cx + reach, cy + reach);
  }
  now_.ops.push_back(op);
}

// Adds an ordinary copy and then attaches the opaque middle to it. Run draws the pieces at the
// texture's own pixel size from dst's corner, so dst must have that size for the op's bounds to
// hold. A null middle leaves a plain blended copy.
void SdlDrawOps::CopyAround(SDL_Texture* texture, const SDL_FRect& dst, SDL_Texture* opaque, const SDL_Rect& middle) {
  Copy(texture, nullptr, dst, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND);
  now_.ops.back().middle = opaque;
  now_.ops.back().middleRect = middle;
}

void SdlDrawOps::Geometry(const SDL_Vertex* vertices, int count, const int* indices, int indexCount) {
  // An empty mesh adds no op, which also makes reading vertices[0] below valid.
  if (count <= 0 || indexCount <= 0) return;
  Op op;
  op.kind = Kind::Geometry;
  // Offsets are kept rather than pointers because the shared vectors may move as they grow.
  op.firstVertex = now_.vertices.size();
  op.vertexCount = static_cast<std::size_t>(count);
  op.firstIndex = now_.indices.size();
  op.indexCount = static_cast<std::size_t>(indexCount);
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  for (int i = 0; i < count; ++i) {
    now_.vertices.push_back(vertices[i]);
    x0 = std::min(x0, vertices[i].position.x);
    x1 = std::max(x1, vertices[i].position.x);
    y0 = std::min(y0, vertices[i].position.y);
    y1 = std::max(y1, vertices[i].position.y);
  }
  now_.indices.insert(now_.indices.end(), indices, indices + indexCount);
  op.bounds = Around(x0, y0, x1, y1);
  now_.ops.push_back(op);
}

bool SdlDrawOps::Same(const Frame& a, const Op& x, const Frame& b, const Op& y) {
  if (x.kind != y.kind || x.mode != y.mode || !SameColor(x.color, y.color)) return false;
  switch (x.kind) {
    case Kind::Fill: return SameRect(x.dst, y.dst);
    case Kind::Copy:
      // Textures are compared by pointer, so repainting one in place is not a difference here.
      if (x.texture != y.texture || x.middle != y.middle || x.hasSrc != y.hasSrc || x.hasCenter != y.hasCenter || x.flip != y.flip || x.angle != y.angle ||
          !SameRect(x.dst, y.dst))
        return false;
      if (x.hasSrc && (x.src.x != y.src.x || x.src.y != y.src.y || x.src.w != y.src.w || x.src.h != y.src.h)) return false;
      if (x.middle && (x.middleRect.x != y.middleRect.x || x.middleRect.y != y.middleRect.y || x.middleRect.w != y.middleRect.w ||
                       x.middleRect.h != y.middleRect.h))
        return false;
      return !x.hasCenter || (x.center.x == y.center.x && x.center.y == y.center.y);
    case Kind::Geometry:
      if (x.vertexCount != y.vertexCount || x.indexCount != y.indexCount) return false;
      for (std::size_t i = 0; i < x.vertexCount; ++i)
        if (!SameVertex(a.vertices[x.firstVertex + i], b.vertices[y.firstVertex + i])) return false;
      // The counts were found equal above, so the second range is long enough. Indices count from
      // the op's own first vertex, so equal meshes match even when they sit at different offsets
      // in the two frames.
      return std::equal(a.indices.begin() + static_cast<std::ptrdiff_t>(x.firstIndex),
                        a.indices.begin() + static_cast<std::ptrdiff_t>(x.firstIndex + x.indexCount),
                        b.indices.begin() + static_cast<std::ptrdiff_t>(y.firstIndex));
  }
  return false;
}

// Returns rectangles, clipped to the picture, that cover what changed between last_ and now_; at
// most MAX_PASSES of them, and none when the frames match.
std::vector<SDL_Rect> SdlDrawOps::Differences(int width, int height) const {
  const SDL_Rect picture{0, 0, width, height};
  std::vector<SDL_Rect> out;
  auto add = [&](const Op& op) {
    SDL_Rect r;
    if (SDL_IntersectRect(&op.bounds, &picture, &r)) out.push_back(r);
  };
  // Walk both lists in order; an op only in one of them (one that appeared, went, or moved
  // in the order) marks its rectangle. Outside every marked rectangle both frames run the
  // same ops in the same order, so their pixels are the same.
  constexpr std::size_t LOOK_AHEAD = 16;
  const std::vector<Op>& a = last_.ops;
  const std::vector<Op>& b = now_.ops;
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    // Matching ops need no mark, even if ops that came or went before them shifted their
    // positions.
    if (i < a.size() && j < b.size() && Same(last_, a[i], now_, b[j])) {
      ++i;
      ++j;
      continue;
    }
    // Looks for the nearest point where the lists meet again. With A B C before and A C now, B is
    // compared with C, the old C is found one step on, and only B is marked.
    std::size_t gone = 0, added = 0;
    for (std::size_t k = 1; k <= LOOK_AHEAD && i + k < a.size() && j < b.size() && !gone; ++k)
      if (Same(last_, a[i + k], now_, b[j])) gone = k;
    for (std::size_t k = 1; k <= LOOK_AHEAD && j + k < b.size() && i < a.size() && !added; ++k)
      if (Same(last_, a[i], now_, b[j + k])) added = k;
    // The shorter skip wins, and a tie goes to the ops that went, so fewer unchanged ops are
    // marked.
    if (gone && (!added || gone <= added)) {
      for (std::size_t k = 0; k < gone; ++k) add(a[i + k]);
      i += gone;
    } else if (added) {
      for (std::size_t k = 0; k < added; ++k) add(b[j + k]);
      j += added;
    } else {
      // No match either way: both are marked, so a sprite that moved has its old place cleared and
      // its new place drawn.
      if (i < a.size()) add(a[i++]);
      if (j < b.size()) add(b[j++]);
    }
    // Bounds the pair search below, which at 64 rectangles already tries 2016 pairs for each
    // merge.
    if (out.size() > 64) return {picture};
  }
  // Fewer, larger passes: merge the pair whose union adds the least.
  while (out.size() > MAX_PASSES) {
    std::size_t bi = 0, bj = 1;
    long long best = -1;
    for (std::size_t x = 0; x < out.size(); ++x)
      for (std::size_t y = x + 1; y < out.size(); ++y) {
        const long long extra = Area(Union(out[x], out[y])) - Area(out[x]) - Area(out[y]);
        if (best < 0 || extra < best) {
          best = extra;
          bi = x;
          bj = y;
        }
      }
    out[bi] = Union(out[bi], out[bj]);
    // bj is greater than bi, so the erase leaves the merged rectangle where it is.
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
  }
  return out;
}

void SdlDrawOps::Run(const Op& op) const {
  switch (op.kind) {
    case Kind::Fill:
      SDL_SetRenderDrawBlendMode(renderer_, op.mode);
      SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
      SDL_RenderFillRectF(renderer_, &op.dst);
      // Geometry without a texture takes the renderer's blend mode, so a fill must not leave its
      // own behind.
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      break;
    case Kind::Copy:
      // Colour, alpha and blend mode stay on the texture between calls, and several ops may share
      // it, so each copy sets them again.
      SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
      SDL_SetTextureAlphaMod(op.texture, op.color.a);
      SDL_SetTextureBlendMode(op.texture, op.mode);
      if (op.middle) {
        // Blending an opaque pixel gives its colour: the middle is copied as rows, only the
        // edges around it are blended.
        const SDL_Rect& m = op.middleRect;
        int w = 0, h = 0;
        SDL_QueryTexture(op.texture, nullptr, nullptr, &w, &h);
        auto piece = [&](int x, int y, int pw, int ph) {
          // A middle that touches the texture's border leaves an empty strip on that side.
          if (pw <= 0 || ph <= 0) return;
          const SDL_Rect src{x, y, pw, ph};
          const SDL_FRect to{op.dst.x + static_cast<float>(x), op.dst.y + static_cast<float>(y), static_cast<float>(pw), static_cast<float>(ph)};
          SDL_RenderCopyF(renderer_, op.texture, &src, &to);
        };
        // Four strips that do not overlap, as blending a pixel twice would change it. For a 100 by
        // 80 texture with its middle at 10, 20 and 60 by 40, they are a top and a bottom of 100 by
        // 20, a left of 10 by 40 and a right of 30 by 40.
        piece(0, 0, w, m.y);
        piece(0, m.y + m.h, w, h - m.y - m.h);
        piece(0, m.y, m.x, m.h);
        piece(m.x + m.w, m.y, w - m.x - m.w, m.h);
        const SDL_FRect to{op.dst.x + static_cast<float>(m.x), op.dst.y + static_cast<float>(m.y), static_cast<float>(m.w), static_cast<float>(m.h)};
        // The middle texture is drawn with the blend and colour state it already has; only
        // op.texture was set above.
        SDL_RenderCopyF(renderer_, op.middle, nullptr, &to);
      } else if (op.angle == 0.0 && op.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, op.texture, op.hasSrc ? &op.src : nullptr, &op.dst);
      else
        SDL_RenderCopyExF(renderer_, op.texture, op.hasSrc ? &op.src : nullptr, &op.dst, op.angle, op.hasCenter ? &op.center : nullptr,
                          op.flip);
      break;
    case Kind::Geometry:
      SDL_RenderGeometry(renderer_, nullptr, now_.vertices.data() + op.firstVertex, static_cast<int>(op.vertexCount),
                         now_.indices.data() + op.firstIndex, static_cast<int>(op.indexCount));
      break;
  }
}

bool SdlDrawOps::Stretched(const Op& op) {
  if (op.kind != Kind::Copy || op.angle != 0.0 || op.flip != SDL_FLIP_NONE) return false;
  int w = op.src.w, h = op.src.h;
  if (!op.hasSrc) SDL_QueryTexture(op.texture, nullptr, nullptr, &w, &h);
  // Sizes are compared in whole pixels: a source 32 wide drawn 32.3 wide is not stretched, drawn
  // 33 wide it is.
  return std::lround(op.dst.w) != w || std::lround(op.dst.h) != h;
}

void SdlDrawOps::Widen(SDL_Rect& pass, int width, int height) const {
  // SDL stretches a copy cut by the clip from a cut source, which samples it a little
  // differently: a pass takes in every stretched copy it reaches whole.
  const SDL_Rect picture{0, 0, width, height};
  // Repeated until a full round adds nothing, since a grown pass may reach a further stretched
  // copy. It ends because growth stays within the picture.
  for (bool grew = true; grew;) {
    grew = false;
    for (const Op& op : now_.ops) {
      SDL_Rect inside, grown;
      if (!SDL_HasIntersection(&op.bounds, &pass) || !SDL_IntersectRect(&op.bounds, &picture, &inside)) continue;
      SDL_UnionRect(&pass, &inside, &grown);
      // The union contains the pass, so an equal width and height mean that nothing was added.
      if ((grown.w != pass.w || grown.h != pass.h) && Stretched(op)) {
        pass = grown;
        grew = true;
      }
    }
  }
}

// Unless everything is set, the render target must still hold the picture of the previous Flush,
// because pixels outside the passes are left as they are.
void SdlDrawOps::Flush(bool everything, int width, int height) {
  const std::vector<Op>& ops = now_.ops;
  // Redrawing inside a rectangle starts from what is under it: the frame must begin with an
  // opaque fill of the whole picture (the camera's background) for that to be the same.
  const bool opaqueBase = !ops.empty() && ops.front().kind == Kind::Fill && ops.front().color.a == 255 && ops.front().dst.x <= 0 &&
                          ops.front().dst.y <= 0 && ops.front().dst.x + ops.front().dst.w >= static_cast<float>(width) &&
                          ops.front().dst.y + ops.front().dst.h >= static_cast<float>(height);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  // Scaled, every copy would be stretched, and a stretch clipped samples differently.
  bool whole = everything || !opaqueBase || width <= 0 || height <= 0 || sx != 1.0f || sy != 1.0f;
  std::vector<SDL_Rect> passes;
  long long area = 0;
  if (!whole) {
    passes = Differences(width, height);
    for (SDL_Rect& r : passes) {
      Widen(r, width, height);
      // Taken after widening; pixels shared by two passes count twice, as they are also drawn
      // twice.
      area += Area(r);
    }
    whole = static_cast<double>(area) > WHOLE_ABOVE * static_cast<double>(width) * static_cast<double>(height);
  }
  if (whole) {
    for (const Op& op : ops) Run(op);
    lastRedrawn_ = 1.0;
  } else {
    // Ops keep their recorded order within a pass. Passes may overlap without blending twice over
    // old pixels, because each one runs the opaque first fill again. With no passes nothing is
    // drawn.
    for (const SDL_Rect& r : passes) {
      SDL_RenderSetClipRect(renderer_, &r);
      for (const Op& op : ops)
        if (SDL_HasIntersection(&op.bounds, &r)) Run(op);
    }
    // Without this the clip of the last pass would cut whatever is drawn next.
    SDL_RenderSetClipRect(renderer_, nullptr);
    lastRedrawn_ = static_cast<double>(area) / (static_cast<double>(width) * static_cast<double>(height));
  }
  // The frame just drawn becomes the one to compare with, and the older list is emptied for new
  // ops.
  std::swap(last_, now_);
  now_.clear();
}

}  // namespace bh
