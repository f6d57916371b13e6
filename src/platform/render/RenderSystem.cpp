#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/ContentError.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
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

namespace {
// Bitwise, so -0 against +0 and a NaN against itself read as they would be rebuilt.
template <class T>
void Set(T& field, const T& value, bool& dirty) noexcept {
  if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
  field = value;
  dirty = true;
}
// A view is the same when it shows the same characters of the same string.
void Set(std::string_view& field, std::string_view value, bool& dirty) noexcept {
  if (field.data() == value.data() && field.size() == value.size()) return;
  field = value;
  dirty = true;
}
bool SameBits(const std::vector<Vec3>& a, const std::vector<Vec3>& b) noexcept {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)) == 0);
}
constexpr std::size_t ALIGN_LOOKAHEAD = 16;  // renderers gone in a row that realigning skips over
}  // namespace

template <class T>
void RenderSystem::AlignKind(const std::vector<T*>& list, DrawKind kind) {
  // Both lists are in update order, which a tree change keeps for the renderers that stay:
  // walk them side by side, skipping the old slots of renderers that went.
  std::size_t j = 0;
  while (j < slots_.size() && slots_[j].kind != kind) ++j;
  for (T* r : list) {
    std::size_t found = slots_.size();
    for (std::size_t k = j; k < slots_.size() && k < j + ALIGN_LOOKAHEAD && slots_[k].kind == kind; ++k)
      if (slots_[k].renderer == r && slots_[k].ref.alive()) {
        found = k;
        break;
      }
    if (found < slots_.size()) {
      remap_[found] = static_cast<std::uint32_t>(spareSlots_.size());
      spareSlots_.push_back(std::move(slots_[found]));
      j = found + 1;
      continue;
    }
    Slot& s = spareSlots_.emplace_back();
    s.ref.Reset(r);
    s.renderer = r;
    s.kind = kind;
    s.item.kind = kind;
    s.item.renderer = r;
  }
}

void RenderSystem::Realign(World& world) {
  const auto& sprites = world.ComponentsOf<SpriteRenderer>();
  const auto& lines = world.ComponentsOf<LineRenderer>();
  const auto& tilemaps = world.ComponentsOf<TilemapRenderer>();
  // The typed lists change only with the tree, but a renderer made where a deleted one was
  // has its address: a slot still matches while its renderer's handle is alive.
  bool same = slots_.size() == sprites.size() + lines.size() + tilemaps.size();
  std::size_t i = 0;
  auto matches = [&](const auto& list) {
    for (auto* r : list) {
      if (slots_[i].renderer != r || !slots_[i].ref.alive()) return false;
      ++i;
    }
    return true;
  };
  if (same && matches(sprites) && matches(lines) && matches(tilemaps)) return;
  remap_.assign(slots_.size(), ~0u);
  spareSlots_.clear();
  AlignKind(sprites, DrawKind::Sprite);
  AlignKind(lines, DrawKind::Line);
  AlignKind(tilemaps, DrawKind::Tilemap);
  std::swap(slots_, spareSlots_);
  spareSlots_.clear();
  auto remapAll = [&](std::vector<std::uint32_t>& v) {
    std::size_t n = 0;
    for (std::uint32_t k : v)
      if (remap_[k] != ~0u) v[n++] = remap_[k];
    v.resize(n);
  };
  remapAll(order_);
  // A shown slot that went leaves a hole, so the items after it are rewritten.
  for (std::uint32_t& k : shown_) k = remap_[k];
  reorder_ = true;
}

void RenderSystem::Refresh(Slot& slot, const MaterialLibrary& lib) {
  const auto& c = *slot.renderer;
  DrawItem& item = slot.item;
  bool& dirty = slot.dirty;
  const bool fresh = slot.fresh;
  slot.fresh = false;
  dirty = fresh;

  const std::string* layer = nullptr;
  const MaterialRef* material = nullptr;
  int order = 0;
  const Transform& t = c.transform();
  const std::uint64_t stamp = t.worldPoseStamp();
  const bool moved = fresh || stamp != slot.poseStamp;
  slot.poseStamp = stamp;
  if (slot.kind == DrawKind::Sprite) {
    const auto& s = static_cast<const SpriteRenderer&>(c);
    const bool shaped = std::memcmp(&slot.size, &s.size, sizeof(Vec2)) != 0 ||
                        std::memcmp(&slot.offset, &s.offset, sizeof(Vec2)) != 0 ||
                        std::memcmp(&slot.drawShift, &s.drawShift, sizeof(Vec2)) != 0;
    if (moved || shaped) {
      slot.size = s.size;
      slot.offset = s.offset;
      slot.drawShift = s.drawShift;
      // A sprite turned about y (a boss facing left at y = 180) shows its mirror image.
      const Vec3 r = t.right(), u = t.up();
      const bool mirrored = r.x * u.y - r.y * u.x < 0.0f;
      Vec3 position = t.position();
      const Vec3 scale = t.lossyScale();
      Bounds bounds = s.bounds();
      if (s.drawShift.x != 0.0f || s.drawShift.y != 0.0f) {
        position += Vec3(s.drawShift, 0.0f);
        bounds.center += Vec3(s.drawShift, 0.0f);
      }
      slot.mirrored = mirrored;
      Set(item.position, position, dirty);
      Set(item.rotation, t.eulerAngles().z, dirty);
      Set(item.size, Vec2{s.size.x * std::abs(scale.x), s.size.y * std::abs(scale.y)}, dirty);
      Set(item.bounds, bounds, dirty);
      slot.z = t.position().z;
    }
    Set(item.flipX, s.flipX != slot.mirrored, dirty);
    Set(item.flipY, s.flipY, dirty);
    Set(item.image, std::string_view(s.sprite.path), dirty);
    Set(item.color, s.color, dirty);
    Set(item.textureOffset, s.textureOffset, dirty);
    layer = &s.sortingLayer;
    material = &s.material;
    order = s.sortingOrder;
  } else if (slot.kind == DrawKind::Line) {
    const auto& l = static_cast<const LineRenderer&>(c);
    if (moved) {
      Set(item.position, t.position(), dirty);
      slot.z = item.position.z;
    }
    l.WorldPoints(scratchPoints_);
    bool shaped = fresh;
    if (!SameBits(item.points, scratchPoints_)) {
      std::swap(item.points, scratchPoints_);
      shaped = true;
    }
    Set(item.startWidth, l.startWidth, shaped);
    Set(item.endWidth, l.endWidth, shaped);
    if (shaped) {
      dirty = true;
      // The points' box widened by half the wider end; a line with no points or a box that is
      // not finite is never culled.
      const float half = 0.5f * std::max(std::abs(l.startWidth), std::abs(l.endWidth));
      slot.bounded = !item.points.empty() && std::isfinite(half);
      if (slot.bounded) {
        Vec3 lo = item.points[0], hi = lo;
        for (const Vec3& p : item.points) {
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
        }
        slot.lo = lo - Vec3(half, half, 0);
        slot.hi = hi + Vec3(half, half, 0);
        slot.bounded = std::isfinite(slot.lo.x) && std::isfinite(slot.lo.y) && std::isfinite(slot.hi.x) &&
                       std::isfinite(slot.hi.y);
      }
    }
    Set(item.color, l.startColor, dirty);
    Set(item.endColor, l.endColor, dirty);
    layer = &l.sortingLayer;
    material = &l.material;
    order = l.sortingOrder;
  } else {
    const auto& m = static_cast<const TilemapRenderer&>(c);
    if (moved) {
      Set(item.position, t.position(), dirty);
      slot.z = item.position.z;
    }
    Set(item.image, std::string_view(m.tiles.path), dirty);
    Set(item.color, m.color, dirty);
    Set(item.textureOffset, m.textureOffset, dirty);
    layer = &m.sortingLayer;
    material = &m.material;
    order = m.sortingOrder;
  }

  if (fresh || *layer != slot.layerName) {
    slot.layerName = *layer;
    int i = lib.SortingLayerIndex(*layer);
    if (i < 0) {
      if (warned_.insert("layer:" + *layer).second)
        Log::Warning("sorting layer \"" + *layer + "\" of \"" + c.gameObject().Path() + "\" is not in " + SETTINGS_PATH +
                     "; drawn as \"Default\"");
      i = std::max(0, lib.SortingLayerIndex("Default"));
    }
    slot.layerIndex = i;
  }
  Set(item.sortingLayer, std::string_view(*layer), dirty);
  Set(item.sortingOrder, order, dirty);
  if (fresh || material->name != slot.materialName) {
    slot.materialName = material->name;
    bool known = material->empty() || lib.Find(material->name);
    if (!known && warned_.insert("material:" + material->name).second)
      Log::Warning("material \"" + material->name + "\" of \"" + c.gameObject().Path() + "\" is not in " + SETTINGS_PATH +
                   "; drawn with the default look");
    Set(item.materialKnown, known, dirty);
  }
  Set(item.material, std::string_view(material->name), dirty);

  // Farther from the camera (larger z) first within one layer and order; hierarchy order
  // (unique) breaks the remaining ties, so the order is total.
  const std::uint64_t major = (static_cast<std::uint64_t>(slot.layerIndex) << 32) | SortableInt(order);
  const std::uint64_t minor =
      (static_cast<std::uint64_t>(~SortableFloat(slot.z)) << 32) | static_cast<std::uint32_t>(c.updateOrder());
  slot.keyChanged = major != slot.major || minor != slot.minor;
  slot.major = major;
  slot.minor = minor;
}

void RenderSystem::Reorder() {
  // The slots still in view whose order holds stay where they are; the rest (moved in the
  // order, or newly in view) are sorted on their own and merged in.
  auto less = [this](std::uint32_t a, std::uint32_t b) {
    const Slot &x = slots_[a], &y = slots_[b];
    return x.major != y.major ? x.major < y.major : x.minor < y.minor;
  };
  kept_.clear();
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const std::uint32_t idx = order_[i];
    Slot& s = slots_[idx];
    if (!s.inView) {
      s.inOrder = false;
      continue;
    }
    const bool afterLast = kept_.empty() || less(kept_.back(), idx);
    // A slot whose key changed stays only if it still sits before its successor, so one that
    // jumped ahead does not push the unchanged ones after it out.
    const bool beforeNext = !s.keyChanged || i + 1 == order_.size() || less(idx, order_[i + 1]);
    if (afterLast && beforeNext) kept_.push_back(idx);
    else displaced_.push_back(idx);
  }
  std::sort(displaced_.begin(), displaced_.end(), less);
  order_.resize(kept_.size() + displaced_.size());
  std::merge(kept_.begin(), kept_.end(), displaced_.begin(), displaced_.end(), order_.begin(), less);
  for (std::uint32_t idx : displaced_) slots_[idx].inOrder = true;
  displaced_.clear();
}

const DrawList& RenderSystem::CurrentDrawList(World& world) {
  // The list is kept: a renderer's slot holds the item it was last drawn as and what that was
  // built from (pose stamp, size, layer and material names); a call refreshes the slots (a
  // stamp and field comparison for an unchanged one), re-sorts only when a key changed or a
  // renderer came into or went out of view, and rewrites only the items that differ. The
  // result is item for item what a fresh render system would build.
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

  Realign(world);
  // A world pose stamp is the largest own stamp up the chain; renderers of one parent come
  // together in the lists, so the parent's is looked up once for them.
  const GameObject* lastParent = nullptr;
  std::uint64_t lastParentStamp = 0;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    s.dirty = false;
    bool shows = s.renderer->isActiveAndEnabled();
    if (shows && s.kind == DrawKind::Sprite) {
      // Culled first: a sprite out of view costs a stamp comparison, or its bounds.
      const auto& sprite = *static_cast<const SpriteRenderer*>(s.renderer);
      const Transform& t = sprite.transform();
      std::uint64_t stamp = t.ownPoseStamp();
      if (const GameObject* p = sprite.gameObject().parent()) {
        if (p != lastParent) {
          lastParent = p;
          lastParentStamp = p->transform().worldPoseStamp();
        }
        stamp = std::max(stamp, lastParentStamp);
      }
      if (stamp != s.cullStamp || std::memcmp(&s.cullSize, &sprite.size, sizeof(Vec2)) != 0 ||
          std::memcmp(&s.cullOffset, &sprite.offset, sizeof(Vec2)) != 0) {
        const Bounds b = sprite.bounds();
        s.lo = b.center - b.size * 0.5f;
        s.hi = b.center + b.size * 0.5f;
        s.cullStamp = stamp;
        s.cullSize = sprite.size;
        s.cullOffset = sprite.offset;
      }
      shows = view.Shows(s.lo, s.hi);
      if (shows) Refresh(s, lib);
    } else if (shows) {
      Refresh(s, lib);
      shows = s.kind == DrawKind::Tilemap || !s.bounded || view.Shows(s.lo, s.hi);
    }
    s.inView = shows;
    if (shows ? (!s.inOrder || s.keyChanged) : s.inOrder) reorder_ = true;
    if (shows && !s.inOrder) displaced_.push_back(i);
  }
  if (reorder_) Reorder();
  reorder_ = false;

  out.items.resize(order_.size());
  for (std::size_t n = 0; n < order_.size(); ++n) {
    const Slot& s = slots_[order_[n]];
    if (n < shown_.size() && shown_[n] == order_[n] && !s.dirty) continue;
    out.items[n] = s.item;
  }
  shown_ = order_;
  builtItems_ = out.items.size();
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
  builtItems_ = 0;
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
