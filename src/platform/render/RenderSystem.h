#pragma once
// Keeps the draw list of the live renderers in view (sorted by sorting layer, order, depth,
// then hierarchy) for a backend that presents it; advances particle stubs; keeps the
// screen's safe area and the material library of content/render/render.json.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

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
  [[nodiscard]] std::size_t drawItemCount() const noexcept { return list_.items.size(); }

  void OnEndOfFrame(World& world) override;
  void OnRender(World& world) override;

 private:
  std::shared_ptr<IRenderBackend> backend_;
  std::optional<MaterialLibrary> materials_;
  std::optional<Rect> safeArea_;
  std::set<std::string, std::less<>> warned_;
  // Small sort keys over the renderers in view; the items are then filled in key order
  // into the kept list, whose storage (line points included) is reused frame to frame.
  struct SortKey {
    std::uint64_t major;  // sorting layer, then order
    std::uint64_t minor;  // depth (far first), then hierarchy order
    const Component* renderer;
    DrawKind kind;
  };
  std::vector<SortKey> keys_;
  DrawList list_;
};

/// Registers the rendering component types.
void RegisterRenderComponents();

}  // namespace bh
