#include "platform/render/RenderSystem.h"

#include <algorithm>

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

DrawList RenderSystem::BuildDrawList(World& world) {
  const MaterialLibrary& lib = materials(world);
  DrawList out;
  out.frame = world.time().frameCount;
  out.screenWidth = world.screenWidth();
  out.screenHeight = world.screenHeight();
  if (Camera* cam = Camera::main()) {
    out.camera.present = true;
    out.camera.position = cam->transform().position();
    out.camera.orthographicSize = cam->orthographicSize;
    out.camera.background = cam->backgroundColor;
  }

  struct Keyed {
    int layer;
    int order;
    float z;
    std::size_t seq;
    DrawItem item;
  };
  std::vector<Keyed> keyed;
  auto layerIndex = [&](const std::string& layer, const std::string& who) {
    int i = lib.SortingLayerIndex(layer);
    if (i >= 0) return i;
    if (warned_.insert("layer:" + layer).second)
      Log::Warning("sorting layer \"" + layer + "\" of \"" + who + "\" is not in " + SETTINGS_PATH + "; drawn as \"Default\"");
    return std::max(0, lib.SortingLayerIndex("Default"));
  };
  auto resolveMaterial = [&](const MaterialRef& m, const std::string& who, DrawItem& item) {
    item.material = m.name;
    if (m.empty() || lib.Find(m.name)) return;
    item.materialKnown = false;
    if (warned_.insert("material:" + m.name).second)
      Log::Warning("material \"" + m.name + "\" of \"" + who + "\" is not in " + SETTINGS_PATH + "; drawn with the default look");
  };

  auto add = [&](Component& c) {
    if (!c.isActiveAndEnabled()) return;
    DrawItem item;
    item.object = c.gameObject().Path();
    int layer = 0, order = 0;
    if (auto* s = dynamic_cast<SpriteRenderer*>(&c)) {
      item.kind = DrawKind::Sprite;
      item.image = s->sprite;
      resolveMaterial(s->material, item.object, item);
      item.color = s->color;
      item.flipX = s->flipX;
      item.flipY = s->flipY;
      item.position = s->transform().position();
      item.rotation = s->transform().eulerAngles().z;
      const Vec3 scale = s->transform().lossyScale();
      item.size = {s->size.x * std::abs(scale.x), s->size.y * std::abs(scale.y)};
      item.bounds = s->bounds();
      item.textureOffset = s->textureOffset;
      item.sortingLayer = s->sortingLayer;
      item.sortingOrder = order = s->sortingOrder;
      layer = layerIndex(s->sortingLayer, item.object);
    } else if (auto* l = dynamic_cast<LineRenderer*>(&c)) {
      item.kind = DrawKind::Line;
      resolveMaterial(l->material, item.object, item);
      item.points = l->WorldPoints();
      item.startWidth = l->startWidth;
      item.endWidth = l->endWidth;
      item.color = l->startColor;
      item.endColor = l->endColor;
      item.position = l->transform().position();
      item.sortingLayer = l->sortingLayer;
      item.sortingOrder = order = l->sortingOrder;
      layer = layerIndex(l->sortingLayer, item.object);
    } else if (auto* t = dynamic_cast<TilemapRenderer*>(&c)) {
      item.kind = DrawKind::Tilemap;
      item.image = t->tiles;
      resolveMaterial(t->material, item.object, item);
      item.color = t->color;
      item.textureOffset = t->textureOffset;
      item.position = t->transform().position();
      item.sortingLayer = t->sortingLayer;
      item.sortingOrder = order = t->sortingOrder;
      layer = layerIndex(t->sortingLayer, item.object);
    } else {
      return;
    }
    keyed.push_back(Keyed{layer, order, item.position.z, c.updateOrder(), std::move(item)});
  };
  // Copies: a draw never changes the tree, but the lists must not move under a rebuild.
  for (Component* c : std::vector<SpriteRenderer*>(world.ComponentsOf<SpriteRenderer>())) add(*c);
  for (Component* c : std::vector<LineRenderer*>(world.ComponentsOf<LineRenderer>())) add(*c);
  for (Component* c : std::vector<TilemapRenderer*>(world.ComponentsOf<TilemapRenderer>())) add(*c);
  // Farther from the camera (larger z) first within one layer and order; ties keep hierarchy order.
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.seq < b.seq;
  });
  out.items.reserve(keyed.size());
  for (auto& k : keyed) out.items.push_back(std::move(k.item));
  return out;
}

void RenderSystem::OnEndOfFrame(World& world) {
  const float dt = world.time().deltaTime;
  std::vector<Ref<ParticleSystem>> live;
  for (ParticleSystem* p : world.ComponentsOf<ParticleSystem>()) live.emplace_back(p);
  for (auto& p : live)
    if (p.valid() && p->isActiveAndEnabled()) p->Advance(dt);
}

void RenderSystem::OnRender(World& world) { backend_->Present(BuildDrawList(world)); }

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
