#pragma once
// Keeps the draw list of the live renderers in view (sorted by sorting layer, order, depth,
// then hierarchy) from frame to frame for a backend that presents it; advances particle stubs; keeps the
// screen's safe area and the material library of content/render/render.json.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Subsystem.h"
#include "platform/render/Material.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/RectTransform.h"

namespace bh {

class RenderSystem : public Subsystem {
 public:
  /// Content path of the render settings (sorting layers, materials).
  static constexpr const char* SETTINGS_PATH = "render/render.json";

  RenderSystem();
  /// Replaces the backend (the SDL2 window plugs in here); never null.
  void SetBackend(std::shared_ptr<IRenderBackend> backend);
  [[nodiscard]] IRenderBackend& backend() const noexcept { return *backend_; }
  /// The settings of this world's content, loaded on first use (defaults when the file is
  /// absent; a malformed file is logged and the defaults are used).
  [[nodiscard]] const MaterialLibrary& materials(World& world);

  [[nodiscard]] std::optional<Rect> safeArea() const noexcept { return safeArea_; }
  void SetSafeArea(std::optional<Rect> r) noexcept { safeArea_ = r; }
  int refreshRate = 60;

  /// The draw list of the world as it stands now, refreshed in the kept list: valid until
  /// the next call or the next frame. Renderers wholly outside the main camera's view are left
  /// out (none when there is no camera).
  [[nodiscard]] const DrawList& CurrentDrawList(World& world);
  /// Items of the latest list built (0 on a frame that built none).
  [[nodiscard]] std::size_t drawItemCount() const noexcept { return builtItems_; }

  void OnEndOfFrame(World& world) override;
  void OnRender(World& world) override;

 private:
  // One renderer of the typed lists, with what its entry was last built from.
  struct Slot {
    Ref<Component> ref;  // tells a renderer from a new one at the same address
    const Component* renderer = nullptr;
    DrawKind kind = DrawKind::Sprite;
    bool fresh = true;      // nothing cached yet
    bool inView = false;    // active and not culled this call
    bool inOrder = false;   // in order_
    bool dirty = false;     // item changed this call
    bool keyChanged = false;
    bool mirrored = false;  // sprites: turned about y, drawn flipped
    std::uint64_t poseStamp = ~0ull;
    Vec2 size{0, 0}, offset{0, 0}, drawShift{0, 0};  // sprites: what the pose fields were built with
    std::string layerName, materialName;
    int layerIndex = 0;
    float z = 0.0f;
    std::uint64_t major = 0, minor = 0;  // sort key: layer and order; depth (far first) and hierarchy order
    Vec3 lo{0, 0, 0}, hi{0, 0, 0};       // drawn extent (sprites: as last culled)
    std::uint64_t cullStamp = ~0ull;     // sprites: pose stamp, size and offset lo and hi were taken at
    Vec2 cullSize{0, 0}, cullOffset{0, 0};
    bool bounded = false;
    DrawItem item;
  };
  void Realign(World& world);
  template <class T>
  void AlignKind(const std::vector<T*>& list, DrawKind kind);
  void Refresh(Slot& slot, const MaterialLibrary& lib);
  void Reorder();

  std::shared_ptr<IRenderBackend> backend_;
  std::optional<MaterialLibrary> materials_;
  std::optional<Rect> safeArea_;
  std::set<std::string, std::less<>> warned_;
  // The kept list: a slot per renderer of the typed lists (sprites, lines, tile maps, each in
  // update order), the slots in view sorted by key (order_), and the items of that order.
  std::vector<Slot> slots_, spareSlots_;
  std::vector<std::uint32_t> order_, shown_, kept_, displaced_, remap_;
  std::vector<Vec3> scratchPoints_;
  bool reorder_ = false;
  std::size_t builtItems_ = 0;
  DrawList list_;
};

/// Registers the rendering component types.
void RegisterRenderComponents();

}  // namespace bh
