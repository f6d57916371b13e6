// Looks without shaders: SDL's renderer has colour and alpha modulation only, so the frozen
// and flash looks use texture variants prepared at load (SdlTextureCache), the star look
// cycles the colour modulation, and blinking skips the draw in the off half of its period.
#include "platform/sdl/SdlRenderBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/DeviceSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HandedLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace bh {

namespace {
constexpr float STAGE_WIDTH = 6.75f;  // world units the stage camera shows across

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Hue(double turns) {
  const float h = static_cast<float>(turns - std::floor(turns)) * 6.0f;
  const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
  switch (static_cast<int>(h)) {
    case 0: return {1, x, 0};
    case 1: return {x, 1, 0};
    case 2: return {0, 1, x};
    case 3: return {0, x, 1};
    case 4: return {x, 0, 1};
    default: return {1, 0, x};
  }
}

/// A large translucent rectangle on whole pixels at the picture's own scale (a window's dim
/// layer) as copies of a block of its colour; false when it is not one.
bool FillWithBlocks(SdlDrawOps& r, const SDL_FRect& rect, SDL_Color c, SdlTextureCache& blocks) {
  constexpr float MIN_AREA = 128.0f * 128.0f;  // below this a fill costs no more
  if (c.a == 255 || rect.w * rect.h < MIN_AREA) return false;
  if (rect.x != std::floor(rect.x) || rect.y != std::floor(rect.y) || rect.w != std::floor(rect.w) || rect.h != std::floor(rect.h))
    return false;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r.renderer(), &sx, &sy);
  if (sx != 1.0f || sy != 1.0f) return false;
  SDL_Texture* block = blocks.Solid(c.r, c.g, c.b);
  if (!block) return false;
  constexpr int B = SdlTextureCache::SOLID_SIZE;
  const int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
  const int x1 = x0 + static_cast<int>(rect.w), y1 = y0 + static_cast<int>(rect.h);
  for (int y = y0; y < y1; y += B)
    for (int x = x0; x < x1; x += B) {
      const SDL_Rect src{0, 0, std::min(B, x1 - x), std::min(B, y1 - y)};
      const SDL_FRect dst{static_cast<float>(x), static_cast<float>(y), static_cast<float>(src.w), static_cast<float>(src.h)};
      r.Copy(block, &src, dst, {255, 255, 255, c.a}, SDL_BLENDMODE_BLEND);
    }
  return true;
}

/// A rectangle of colour. An opaque one is a plain fill: the software renderer blends a
/// fill pixel by pixel even when nothing shows through.
void FillRect(SdlDrawOps& r, const SDL_FRect& rect, SDL_Color c, SdlTextureCache* blocks = nullptr) {
  if (blocks && FillWithBlocks(r, rect, c, *blocks)) return;
  r.Fill(rect, c, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

/// A quad with corners around (cx, cy), half sizes hw, hh, turned `deg` clockwise on screen.
void FillQuad(SdlDrawOps& r, float cx, float cy, float hw, float hh, float deg, SDL_Color c, SdlTextureCache* blocks) {
  // Unturned, a fill: the software renderer's triangles cost many times a rectangle's.
  if (deg == 0.0f) {
    FillRect(r, {cx - hw, cy - hh, 2 * hw, 2 * hh}, c, blocks);
    return;
  }
  const float rad = deg * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
  const float xs[4] = {-hw, hw, hw, -hw}, ys[4] = {-hh, -hh, hh, hh};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{cx + xs[i] * cs - ys[i] * sn, cy + xs[i] * sn + ys[i] * cs}, c, {0, 0}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  r.Geometry(v, 4, idx, 6);
}

/// The frozen look of a plain colour, for items drawn without an image.
Color FrozenColor(const Color& c) {
  unsigned char r = Byte(c.r), g = Byte(c.g), b = Byte(c.b);
  SdlTextureCache::FrozenPixel(r, g, b);
  return {r / 255.0f, g / 255.0f, b / 255.0f, c.a};
}
}  // namespace

SdlRenderBackend::SdlRenderBackend(SdlWindow& window, World* world, GeneratedAssets assets)
    : window_(window),
      world_(world),
      textures_(window.renderer(), std::move(assets)),
      text_(window.renderer()),
      ops_(window.renderer()),
      keepsPixels_(window.software()) {}

CameraView SdlRenderBackend::EffectiveCamera(const DrawList& frame) {
  if (frame.camera.present) return frame.camera;
  CameraView v;
  const float aspect = frame.screenWidth > 0 && frame.screenHeight > 0
                           ? static_cast<float>(frame.screenWidth) / static_cast<float>(frame.screenHeight)
                           : 9.0f / 16.0f;
  v.orthographicSize = STAGE_WIDTH * 0.5f / aspect;
  // The bottom of a stage sits near y = 0: show it at the foot of the picture.
  v.position = {0, v.orthographicSize - 1.0f, -10};
  v.background = {0.08f, 0.09f, 0.14f, 1};
  return v;
}

double SdlRenderBackend::Now(const DrawList& frame) const {
  return world_ ? world_->time().time : static_cast<double>(frame.frame) / 60.0;
}

const MaterialDef* SdlRenderBackend::MaterialOf(const DrawItem& item) const {
  if (!world_ || !item.materialKnown || item.material.empty()) return nullptr;
  auto* rs = world_->GetSubsystem<RenderSystem>();
  return rs ? rs->materials(*world_).Find(item.material) : nullptr;
}

void SdlRenderBackend::Present(const DrawList& frame) {
  SdlDrawOps& r = ops_;
  textures_.BeginFrame();
  // The last frame's pixels are still in the window when the software renderer drew them
  // there, nothing else drew since, and no texture they came from was made again.
  const bool kept = window_.BeginFrame(true) && keepsPixels_ && window_.presents() == presentsSeen_ &&
                    textures_.generation() == generationSeen_ && frame.screenWidth == lastWidth_ && frame.screenHeight == lastHeight_;
  text_.RecordInto(&ops_);
  const DeviceSettings* settings = world_ ? SettingsOf(*world_) : nullptr;
  reducedFlashing_ = settings && settings->On(DeviceSettings::REDUCED_FLASHING);
  const CameraView cam = EffectiveCamera(frame);
  FillRect(r, {0, 0, static_cast<float>(frame.screenWidth), static_cast<float>(frame.screenHeight)},
           {Byte(cam.background.r), Byte(cam.background.g), Byte(cam.background.b), 255});
  ++calls_;
  const float ppu = frame.screenHeight / (2.0f * std::max(cam.orthographicSize, 0.001f));
  for (const DrawItem& item : frame.items) DrawItem_(frame, item, ppu, cam.position.x, cam.position.y);
  DrawUi();
  if (settings && settings->On(DeviceSettings::SHOW_TOUCHES)) DrawTouches();
  if (overlay_) overlay_(*this);
  text_.RecordInto(nullptr);
  ops_.Flush(!kept, frame.screenWidth, frame.screenHeight);
  lastCalls_ = calls_ + text_.TakeDrawCalls();
  calls_ = 0;
  if (!screenshotFile_.empty()) {
    screenshotOk_ = window_.SaveScreenshot(screenshotFile_);
    screenshotFile_.clear();
  }
  window_.EndFrame();
  presentsSeen_ = window_.presents();
  generationSeen_ = textures_.generation();
  lastWidth_ = frame.screenWidth;
  lastHeight_ = frame.screenHeight;
  ++frames_;
}

void SdlRenderBackend::Fill(const SDL_FRect& rect, SDL_Color c) {
  FillRect(ops_, rect, c, &textures_);
  ++calls_;
}

void SdlRenderBackend::DrawItem_(const DrawList& frame, const DrawItem& item, float ppu, float cx, float cy) {
  SdlDrawOps& r = ops_;
  const float W = static_cast<float>(frame.screenWidth), H = static_cast<float>(frame.screenHeight);
  auto toX = [&](float wx) { return (wx - cx) * ppu + W * 0.5f; };
  auto toY = [&](float wy) { return H * 0.5f - (wy - cy) * ppu; };

  const MaterialDef* m = MaterialOf(item);
  const double now = Now(frame);
  Color color = item.color;
  TextureVariant variant = TextureVariant::Normal;
  if (m) {
    // Reduced flashing: the hit and star looks hold steady, and the star's colours turn slowly.
    if (m->blinkPeriod > 0.0f && !reducedFlashing_ && std::fmod(now, static_cast<double>(m->blinkPeriod)) >= m->blinkPeriod * 0.5) return;
    switch (m->shader) {
      case MaterialShader::Sprite: color = Mul(color, m->tint); break;
      case MaterialShader::Grayscale: variant = TextureVariant::Frozen; color = {1, 1, 1, color.a * m->tint.a}; break;
      case MaterialShader::Flash: variant = TextureVariant::Silhouette; color = {m->tint.r, m->tint.g, m->tint.b, color.a * m->tint.a}; break;
      case MaterialShader::Rainbow: color = Mul(Hue(now / (reducedFlashing_ ? 6.0 : 1.0)), {1, 1, 1, color.a}); break;
    }
  }

  if (item.kind == DrawKind::Line) {
    if (item.points.size() < 2) return;
    const std::size_t n = item.points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const float t0 = static_cast<float>(i) / static_cast<float>(n - 1), t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
      auto lerpC = [&](float t) {
        Color c{item.color.r + (item.endColor.r - item.color.r) * t, item.color.g + (item.endColor.g - item.color.g) * t,
                item.color.b + (item.endColor.b - item.color.b) * t, item.color.a + (item.endColor.a - item.color.a) * t};
        return ToSdl(variant == TextureVariant::Frozen ? FrozenColor(c) : c);
      };
      const float x0 = toX(item.points[i].x), y0 = toY(item.points[i].y);
      const float x1 = toX(item.points[i + 1].x), y1 = toY(item.points[i + 1].y);
      float dx = x1 - x0, dy = y1 - y0;
      const float len = std::sqrt(dx * dx + dy * dy);
      if (len <= 0.0f) continue;
      dx /= len;
      dy /= len;
      // At least one pixel wide so a thin aim line never vanishes.
      const float w0 = std::max(0.5f, (item.startWidth + (item.endWidth - item.startWidth) * t0) * ppu * 0.5f);
      const float w1 = std::max(0.5f, (item.startWidth + (item.endWidth - item.startWidth) * t1) * ppu * 0.5f);
      SDL_Vertex v[4] = {{{x0 - dy * w0, y0 + dx * w0}, lerpC(t0), {0, 0}}, {{x0 + dy * w0, y0 - dx * w0}, lerpC(t0), {0, 0}},
                         {{x1 + dy * w1, y1 - dx * w1}, lerpC(t1), {0, 0}}, {{x1 - dy * w1, y1 + dx * w1}, lerpC(t1), {0, 0}}};
      const int idx[6] = {0, 1, 2, 0, 2, 3};
      r.Geometry(v, 4, idx, 6);
      ++calls_;
    }
    return;
  }

  const ContentStore* loaded = world_ ? &world_->content() : nullptr;
  SDL_Texture* tex = nullptr;
  bool flipX = item.flipX;
  // A sprite with letters has its own left-facing picture: mirroring would turn the letters.
  if (flipX && item.kind == DrawKind::Sprite && !item.image.empty()) {
    if ((tex = textures_.FacingLeft(item.image, variant, loaded))) flipX = false;
  }
  if (!tex && !item.image.empty()) tex = textures_.Get(item.image, variant, loaded);
  const SDL_Color c = ToSdl(tex ? color : (variant == TextureVariant::Frozen ? FrozenColor(item.color) : color));
  if (c.a == 0) return;

  if (item.kind == DrawKind::Tilemap) {
    // A tile map's image repeats over the view, scrolled by its texture offset.
    if (!tex) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return;
    const float ox = std::fmod(item.textureOffset.x * static_cast<float>(tw), static_cast<float>(tw));
    const float oy = std::fmod(item.textureOffset.y * static_cast<float>(th), static_cast<float>(th));
    for (float y = -oy - static_cast<float>(th); y < H; y += static_cast<float>(th))
      for (float x = -ox - static_cast<float>(tw); x < W; x += static_cast<float>(tw)) {
        SDL_FRect dst{x, y, static_cast<float>(tw), static_cast<float>(th)};
        r.Copy(tex, nullptr, dst, c, SDL_BLENDMODE_BLEND);
        ++calls_;
      }
    return;
  }

  const float px = toX(item.bounds.size.x > 0 ? item.bounds.center.x : item.position.x);
  const float py = toY(item.bounds.size.y > 0 ? item.bounds.center.y : item.position.y);
  const float w = item.size.x * ppu, h = item.size.y * ppu;
  if (w <= 0.0f || h <= 0.0f) return;
  // Out of the picture whatever its turn: the software renderer scales and turns a sprite
  // before it clips, so one just off screen would cost as much as one in view.
  // Unturned, its own rectangle: the stage's side walls stand just outside the picture and
  // are tens of thousands of pixels tall, which SDL would stretch through a scratch copy.
  const bool turned = item.rotation != 0.0f;
  const float reachX = turned ? 0.5f * std::sqrt(w * w + h * h) : 0.5f * w;
  const float reachY = turned ? reachX : 0.5f * h;
  if (px + reachX < -1.0f || px - reachX > W + 1.0f || py + reachY < -1.0f || py - reachY > H + 1.0f) return;
  if (!tex) {
    FillQuad(r, px, py, w * 0.5f, h * 0.5f, -item.rotation, c, &textures_);
    ++calls_;
    return;
  }
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
  const bool scrolled = item.textureOffset.x != 0.0f || item.textureOffset.y != 0.0f;
  if (!scrolled) {
    SDL_FRect dst{px - w * 0.5f, py - h * 0.5f, w, h};
    // Unturned and unflipped, a plain copy of a copy already at the drawn size: the software
    // renderer would otherwise stretch the sprite again on every frame (and its turning
    // path copies it through a scratch surface first).
    if (item.rotation == 0.0f && flip == SDL_FLIP_NONE) {
      CopySized(tex, dst, c);
    } else {
      r.Copy(tex, nullptr, dst, c, SDL_BLENDMODE_BLEND, -item.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    ++calls_;
    return;
  }
  // Scrolling: the texture wraps, drawn as up to four pieces (unrotated backgrounds).
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  float fx = item.textureOffset.x - std::floor(item.textureOffset.x);
  float fy = item.textureOffset.y - std::floor(item.textureOffset.y);
  const float left = px - w * 0.5f, top = py - h * 0.5f;
  // UV y grows upward: an offset moves the picture down on screen.
  const float splitU = fx, splitV = 1.0f - fy;
  for (int ix = 0; ix < 2; ++ix)
    for (int iy = 0; iy < 2; ++iy) {
      const float u0 = ix == 0 ? splitU : 0.0f, u1 = ix == 0 ? 1.0f : splitU;
      const float v0 = iy == 0 ? splitV : 0.0f, v1 = iy == 0 ? 1.0f : splitV;
      if (u1 <= u0 || v1 <= v0) continue;
      const float dx0 = ix == 0 ? 0.0f : (1.0f - splitU), dy0 = iy == 0 ? 0.0f : (1.0f - splitV);
      SDL_Rect src{static_cast<int>(u0 * tw), static_cast<int>(v0 * th), std::max(1, static_cast<int>((u1 - u0) * tw)),
                   std::max(1, static_cast<int>((v1 - v0) * th))};
      SDL_FRect dst{left + dx0 * w, top + dy0 * h, (u1 - u0) * w, (v1 - v0) * h};
      r.Copy(tex, &src, dst, c, SDL_BLENDMODE_BLEND, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
      ++calls_;
    }
}

void SdlRenderBackend::CopySized(SDL_Texture* tex, const SDL_FRect& dst, SDL_Color c) {
  const int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
  SDL_Texture* sized = textures_.Scaled(tex, w, h);
  // Whole pixels, so the copy is pixel for pixel.
  const SDL_FRect at{std::round(dst.x + (dst.w - static_cast<float>(w)) * 0.5f), std::round(dst.y + (dst.h - static_cast<float>(h)) * 0.5f),
                     static_cast<float>(w), static_cast<float>(h)};
  const SdlTextureCache::Core* core = sized != tex && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255 ? textures_.OpaqueCore(sized) : nullptr;
  if (core) {
    ops_.CopyAround(sized, at, core->texture, {core->x, core->y, core->w, core->h});
    return;
  }
  // Nothing shows through an opaque picture: copied without blending, as a fill is.
  const bool opaque = sized != tex && c.a == 255 && textures_.Opaque(sized);
  ops_.Copy(sized, nullptr, at, c, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::DrawUi() {
  if (!world_) return;
  // What each finger presses, found once a frame: each search walks every object.
  pressed_.clear();
  for (const Touch& t : world_->input().touches())
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      for (GameObject* hit = EventSystem::RaycastTopmost(*world_, t.position); hit; hit = hit->parent()) pressed_.push_back(hit);
  EventSystem::CollectGraphics(*world_, graphics_);
  for (Graphic* g : graphics_) DrawGraphic(*g);
}

void SdlRenderBackend::DrawTouches() {
  SdlDrawOps& r = ops_;
  const auto* handed = world_->GetSubsystem<HandedLayout>();
  const float H = static_cast<float>(world_->screenHeight());
  const float radius = std::max(16.0f, static_cast<float>(world_->screenWidth()) * 0.06f);
  constexpr int SEGMENTS = 40;
  for (const Touch& t : world_->input().touches()) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    const Vec2 p = handed ? handed->ShownPosition(t) : t.position;
    const float cx = p.x, cy = H - p.y;
    // A translucent disc inside a yellow ring with a dark core, visible on light and dark ground.
    auto annulus = [&](float inner, float outer, SDL_Color c) {
      SDL_Vertex v[2 * (SEGMENTS + 1)];
      int idx[6 * SEGMENTS];
      for (int k = 0; k <= SEGMENTS; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / SEGMENTS;
        const float ca = std::cos(a), sa = std::sin(a);
        v[2 * k] = {{cx + inner * ca, cy + inner * sa}, c, {0, 0}};
        v[2 * k + 1] = {{cx + outer * ca, cy + outer * sa}, c, {0, 0}};
      }
      for (int k = 0; k < SEGMENTS; ++k) {
        const int q[6] = {2 * k, 2 * k + 1, 2 * k + 3, 2 * k, 2 * k + 3, 2 * k + 2};
        for (int j = 0; j < 6; ++j) idx[6 * k + j] = q[j];
      }
      r.Geometry(v, 2 * (SEGMENTS + 1), idx, 6 * SEGMENTS);
    };
    SDL_Vertex fan[SEGMENTS + 2];
    int fanIdx[3 * SEGMENTS];
    const SDL_Color soft{255, 255, 255, 90};
    fan[0] = {{cx, cy}, soft, {0, 0}};
    for (int k = 0; k <= SEGMENTS; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / SEGMENTS;
      fan[k + 1] = {{cx + (radius - 6.0f) * std::cos(a), cy + (radius - 6.0f) * std::sin(a)}, soft, {0, 0}};
    }
    for (int k = 0; k < SEGMENTS; ++k) {
      fanIdx[3 * k] = 0;
      fanIdx[3 * k + 1] = k + 1;
      fanIdx[3 * k + 2] = k + 2;
    }
    r.Geometry(fan, SEGMENTS + 2, fanIdx, 3 * SEGMENTS);
    annulus(radius - 6.0f, radius - 3.0f, SDL_Color{30, 30, 30, 220});
    annulus(radius - 3.0f, radius + 3.0f, SDL_Color{255, 220, 60, 240});
    calls_ += 4;
  }
}

void SdlRenderBackend::DrawGraphic(Graphic& g) {
  SdlDrawOps& r = ops_;
  GameObject& obj = g.gameObject();
  auto* rt = obj.GetComponent<RectTransform>();
  if (!rt) return;
  const Rect sr = rt->ScreenRect();
  const float H = static_cast<float>(world_->screenHeight());
  const auto* handed = world_->GetSubsystem<HandedLayout>();
  const float left = sr.x + (handed ? handed->DrawShiftOf(obj) : 0.0f), top = H - (sr.y + sr.height);
  Color color = g.color;

  Button* button = obj.GetComponent<Button>();
  if (button && !button->interactable) {
    color = {color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, color.a * 0.6f};
  } else if (button) {
    // Pressed: a finger that is down over this button (darker for each).
    for (const GameObject* hit : pressed_)
      if (hit == &obj) color = {color.r * 0.65f, color.g * 0.65f, color.b * 0.65f, color.a};
  }

  if (auto* text = dynamic_cast<Text*>(&g)) {
    auto* canvas = obj.GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    text_.Draw(text->layout(), text->pageToDisplay - 1, text->visibleCharacters, left, top, scale, button ? color.a : 1.0f);
    return;
  }
  auto* image = dynamic_cast<Image*>(&g);
  if (!image) return;
  const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f || sr.width <= 0 || sr.height <= 0) return;
  const float angle = -obj.transform().eulerAngles().z;
  // Out of the picture however it turns about its pivot: nothing to draw.
  const float W = static_cast<float>(world_->screenWidth()), reach = sr.width + sr.height;
  if (left + reach < 0.0f || left - reach > W || top + reach < 0.0f || top - reach > H) return;
  const SDL_Color c = ToSdl(color);
  SDL_Texture* tex = image->sprite.empty() ? nullptr : textures_.Get(image->sprite.path, TextureVariant::Normal, world_ ? &world_->content() : nullptr);
  if (c.a == 0) {
    // Wholly transparent (a fade at rest): nothing shows, yet SDL would blend every pixel.
  } else if (!tex) {
    if (fill >= 1.0f) {
      FillQuad(r, left + sr.width * 0.5f, top + sr.height * 0.5f, sr.width * 0.5f, sr.height * 0.5f, angle, c, &textures_);
      ++calls_;
    } else {
      FillRect(r, {left, top, sr.width * fill, sr.height}, c, &textures_);
      ++calls_;
    }
  } else {
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(tw * fill))), th};
    SDL_FRect dst{left, top, sr.width * fill, sr.height};
    // Rotation turns about the rectangle's pivot, as the widget's transform does.
    SDL_FPoint pivot{sr.width * rt->pivot.x, sr.height * (1.0f - rt->pivot.y)};
    if (angle == 0.0f && fill >= 1.0f) CopySized(tex, dst, c);
    else if (angle == 0.0f) r.Copy(tex, &src, dst, c, SDL_BLENDMODE_BLEND);
    else r.Copy(tex, &src, dst, c, SDL_BLENDMODE_BLEND, angle, &pivot);
    ++calls_;
  }

  if (auto* slider = obj.GetComponent<Slider>()) {
    // Track fill and handle over the slider's background.
    const float v = slider->normalizedValue();
    const Color on = slider->interactable ? Color{0.35f, 0.75f, 1.0f, 1} : Color{0.45f, 0.45f, 0.5f, 1};
    FillRect(r, {left, top + sr.height * 0.35f, sr.width * v, sr.height * 0.3f}, {Byte(on.r), Byte(on.g), Byte(on.b), 255});
    ++calls_;
    const float hs = sr.height * 0.9f;
    FillRect(r, {left + sr.width * v - hs * 0.5f, top + (sr.height - hs) * 0.5f, hs, hs}, {240, 240, 240, 255});
    ++calls_;
  }
}

}  // namespace bh
