#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/ContentError.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RecordingRenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TilemapRenderer.h"

namespace bh {

RenderSystem::RenderSystem() : backend_(std::make_shared<RecordingRenderBackend>()) {}

void RenderSystem::SetBackend(std::shared_ptr<IRenderBackend> backend) {
  if (backend) backend_ = std::move(backend);
}

const MaterialLibrary& RenderSystem::materials(World& world) {
  if (materials_) return *materials_;
  materials_.emplace();
  const auto file = world.content().FindResource(SETTINGS_PATH);
  if (file.empty()) return *materials_;
  try {
    materials_ = MaterialLibrary::Parse(ReadJsonFile(file), world.content().Relative(file));
  } catch (const ContentError& e) {
    Log::Error(std::string("render settings: ") + e.what());
  }
  return *materials_;
}

namespace {
// Order-preserving maps of signed ints and floats onto unsigned ones.
std::uint32_t SortableInt(int v) noexcept { return static_cast<std::uint32_t>(v) ^ 0x80000000u; }
std::uint32_t SortableFloat(float f) noexcept {
  if (f == 0.0f) f = 0.0f;  // -0 and +0 tie, as they compare equal
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

struct View {
  bool culls = false;
  float left = 0, right = 0, bottom = 0, top = 0;
  [[nodiscard]] bool Shows(const Vec3& lo, const Vec3& hi) const noexcept {
    return !culls || (hi.x >= left && lo.x <= right && hi.y >= bottom && lo.y <= top);
  }
};
constexpr float VIEW_MARGIN = 0.5f;  // world units kept around the view against rounding
}  // namespace

const std::string& DrawItem::objectPath() const {
  static const std::string none;
  return renderer ? renderer->gameObject().Path() : none;
}

const DrawList& RenderSystem::CurrentDrawList(World& world) {
  const MaterialLibrary& lib = materials(world);
  DrawList& out = list_;
  out.frame = world.time().frameCount;
  out.screenWidth = world.screenWidth();
  out.screenHeight = world.screenHeight();
  out.camera = CameraView{};
  View view;
  if (Camera* cam = Camera::main()) {
    out.camera.present = true;
    out.camera.position = cam->transform().position();
    out.camera.orthographicSize = cam->orthographicSize;
    out.camera.background = cam->backgroundColor;
    const float halfH = cam->orthographicSize + VIEW_MARGIN;
    const float halfW = cam->orthographicSize * cam->aspect() + VIEW_MARGIN;
    view.culls = std::isfinite(halfH) && std::isfinite(halfW) && halfH > 0 && halfW > 0;
    view.left = out.camera.position.x - halfW;
    view.right = out.camera.position.x + halfW;
    view.bottom = out.camera.position.y - halfH;
    view.top = out.camera.position.y + halfH;
  }

  auto layerIndex = [&](const std::string& layer, const Component& who) {
    int i = lib.SortingLayerIndex(layer);
    if (i >= 0) return i;
    if (warned_.insert("layer:" + layer).second)
      Log::Warning("sorting layer \"" + layer + "\" of \"" + who.gameObject().Path() + "\" is not in " + SETTINGS_PATH +
                   "; drawn as \"Default\"");
    return std::max(0, lib.SortingLayerIndex("Default"));
  };
  auto resolveMaterial = [&](const MaterialRef& m, const Component& who, DrawItem& item) {
    item.material = m.name;
    item.materialKnown = true;
    if (m.empty() || lib.Find(m.name)) return;
    item.materialKnown = false;
    if (warned_.insert("material:" + m.name).second)
      Log::Warning("material \"" + m.name + "\" of \"" + who.gameObject().Path() + "\" is not in " + SETTINGS_PATH +
                   "; drawn with the default look");
  };
  auto key = [&](const Component& c, DrawKind kind, const std::string& layer, int order, float z) {
    const auto l = static_cast<std::uint64_t>(layerIndex(layer, c));
    keys_.push_back(SortKey{(l << 32) | SortableInt(order),
                            (static_cast<std::uint64_t>(~SortableFloat(z)) << 32) | static_cast<std::uint32_t>(c.updateOrder()),
                            &c, kind});
  };

  keys_.clear();
  for (SpriteRenderer* s : world.ComponentsOf<SpriteRenderer>()) {
    if (!s->isActiveAndEnabled()) continue;
    const Bounds b = s->bounds();
    if (!view.Shows(b.center - b.size * 0.5f, b.center + b.size * 0.5f)) continue;
    key(*s, DrawKind::Sprite, s->sortingLayer, s->sortingOrder, s->transform().position().z);
  }
  for (LineRenderer* l : world.ComponentsOf<LineRenderer>()) {
    if (!l->isActiveAndEnabled()) continue;  // few (the aim line): not culled
    key(*l, DrawKind::Line, l->sortingLayer, l->sortingOrder, l->transform().position().z);
  }
  for (TilemapRenderer* t : world.ComponentsOf<TilemapRenderer>()) {
    if (!t->isActiveAndEnabled()) continue;  // a tile map fills the view: never culled
    key(*t, DrawKind::Tilemap, t->sortingLayer, t->sortingOrder, t->transform().position().z);
  }
  // Farther from the camera (larger z) first within one layer and order; ties keep hierarchy order.
  std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
    return a.major != b.major ? a.major < b.major : a.minor < b.minor;
  });

  out.items.resize(keys_.size());
  std::size_t n = 0;
  for (const SortKey& k : keys_) {
    DrawItem& item = out.items[n];
    item.kind = k.kind;
    item.renderer = k.renderer;
    item.flipX = item.flipY = false;
    item.rotation = 0.0f;
    item.size = {0, 0};
    item.bounds = Bounds{};
    item.textureOffset = {0, 0};
    item.startWidth = item.endWidth = 0.0f;
    item.color = item.endColor = Color::White();
    item.image = {};
    if (k.kind == DrawKind::Sprite) {
      const auto* s = static_cast<const SpriteRenderer*>(k.renderer);
      item.image = s->sprite.path;
      resolveMaterial(s->material, *s, item);
      item.color = s->color;
      // A sprite turned about y (a boss facing left at y = 180) shows its mirror image.
      const Vec3 r = s->transform().right(), u = s->transform().up();
      item.flipX = s->flipX != (r.x * u.y - r.y * u.x < 0.0f);
      item.flipY = s->flipY;
      item.position = s->transform().position();
      item.rotation = s->transform().eulerAngles().z;
      const Vec3 scale = s->transform().lossyScale();
      item.size = {s->size.x * std::abs(scale.x), s->size.y * std::abs(scale.y)};
      item.bounds = s->bounds();
      if (s->drawShift.x != 0.0f || s->drawShift.y != 0.0f) {
        item.position += Vec3(s->drawShift, 0.0f);
        item.bounds.center += Vec3(s->drawShift, 0.0f);
      }
      item.textureOffset = s->textureOffset;
      item.sortingLayer = s->sortingLayer;
      item.sortingOrder = s->sortingOrder;
      item.points.clear();
    } else if (k.kind == DrawKind::Line) {
      const auto* l = static_cast<const LineRenderer*>(k.renderer);
      resolveMaterial(l->material, *l, item);
      l->WorldPoints(item.points);
      item.startWidth = l->startWidth;
      item.endWidth = l->endWidth;
      item.color = l->startColor;
      item.endColor = l->endColor;
      item.position = l->transform().position();
      item.sortingLayer = l->sortingLayer;
      item.sortingOrder = l->sortingOrder;
    } else {
      const auto* t = static_cast<const TilemapRenderer*>(k.renderer);
      item.image = t->tiles.path;
      resolveMaterial(t->material, *t, item);
      item.color = t->color;
      item.textureOffset = t->textureOffset;
      item.position = t->transform().position();
      item.sortingLayer = t->sortingLayer;
      item.sortingOrder = t->sortingOrder;
      item.points.clear();
    }
    ++n;
  }
  return out;
}

void RenderSystem::OnEndOfFrame(World& world) {
  const float dt = world.time().deltaTime;
  std::vector<Ref<ParticleSystem>> live;
  for (ParticleSystem* p : world.ComponentsOf<ParticleSystem>()) live.emplace_back(p);
  for (auto& p : live)
    if (p.valid() && p->isActiveAndEnabled()) p->Advance(dt);
}

void RenderSystem::OnRender(World& world) {
  if (backend_->presentsEveryFrame()) {
    backend_->Present(CurrentDrawList(world));
    return;
  }
  list_.items.clear();
  backend_->FrameSkipped(*this, world);
}

const DrawList& RecordingRenderBackend::last() const {
  if (!shown_) shown_ = source_ && world_ ? &source_->CurrentDrawList(*world_) : &own_;
  return *shown_;
}

void RegisterRenderComponents() {
  auto& r = TypeRegistry::Get();
  r.Add<SpriteRenderer>("SpriteRenderer");
  r.Add<LineRenderer>("LineRenderer");
  r.Add<Camera>("Camera");
  r.Add<ParticleSystem>("ParticleSystem");
  r.Add<TilemapRenderer>("TilemapRenderer");
}

// Screen reads the current world.
namespace Screen {
int width() { return World::Current().screenWidth(); }
int height() { return World::Current().screenHeight(); }
Resolution currentResolution() {
  World& w = World::Current();
  RenderSystem* rs = w.GetSubsystem<RenderSystem>();
  return {w.screenWidth(), w.screenHeight(), rs ? rs->refreshRate : 60};
}
Rect safeArea() {
  World& w = World::Current();
  const Rect full{0, 0, static_cast<float>(w.screenWidth()), static_cast<float>(w.screenHeight())};
  RenderSystem* rs = w.GetSubsystem<RenderSystem>();
  return rs && rs->safeArea() ? *rs->safeArea() : full;
}
void SetSafeArea(const Rect& r) {
  World& w = World::Current();
  RenderSystem* rs = w.GetSubsystem<RenderSystem>();
  if (!rs) return;
  const bool fits = r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0 &&
                    r.x + r.width <= static_cast<float>(w.screenWidth()) &&
                    r.y + r.height <= static_cast<float>(w.screenHeight());
  if (!fits) {
    Log::Warning("Screen.SetSafeArea: the area does not fit the screen; using the whole screen");
    rs->SetSafeArea(std::nullopt);
    return;
  }
  rs->SetSafeArea(r);
}
void SetSize(int w, int h) {
  World& world = World::Current();
  world.SetScreenSize(w, h);
  if (RenderSystem* rs = world.GetSubsystem<RenderSystem>()) {
    if (auto a = rs->safeArea(); a && (a->x + a->width > static_cast<float>(w) || a->y + a->height > static_cast<float>(h)))
      rs->SetSafeArea(std::nullopt);
  }
}
}  // namespace Screen

}  // namespace bh
