#pragma once
// Builds each frame's draw list from the live renderers (sorted by sorting layer, order,
// depth, then hierarchy) and hands it to the backend; advances particle stubs; keeps the
// screen's safe area and the material library of content/render/render.json.
#include <memory>
#include <optional>
#include <set>
#include <string>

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

  /// The draw list of the world as it stands now.
  [[nodiscard]] DrawList BuildDrawList(World& world);

  void OnEndOfFrame(World& world) override;
  void OnRender(World& world) override;

 private:
  std::shared_ptr<IRenderBackend> backend_;
  std::optional<MaterialLibrary> materials_;
  std::optional<Rect> safeArea_;
  std::set<std::string, std::less<>> warned_;
};

/// Registers the rendering component types.
void RegisterRenderComponents();

}  // namespace bh
