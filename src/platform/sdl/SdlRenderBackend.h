#pragma once
// The desktop drawing backend: the frame's draw list through the stage camera (sprites with
// their looks, lines, tile maps), then the UI canvases on top, into an SdlWindow.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/sdl/SdlDrawOps.h"
#include "platform/sdl/SdlTextDrawer.h"
#include "platform/sdl/SdlTextureCache.h"
#include "platform/sdl/SdlWindow.h"


namespace bh {

class World;
class GameObject;
class Graphic;
struct MaterialDef;

class SdlRenderBackend : public IRenderBackend {
 public:
  /// `world` gives the UI and the materials; it must outlive the backend or be detached.
  SdlRenderBackend(SdlWindow& window, World* world, GeneratedAssets assets = GeneratedAssets(GeneratedAssets::DefaultRoot()));
  void Present(const DrawList& frame) override;
  void SetWorld(World* world) noexcept { world_ = world; }

  /// The next presented frame is also written as PNG; `lastScreenshotOk()` tells how it went.
  void RequestScreenshot(std::string file) { screenshotFile_ = std::move(file); }
  [[nodiscard]] bool screenshotPending() const noexcept { return !screenshotFile_.empty(); }
  [[nodiscard]] bool lastScreenshotOk() const noexcept { return screenshotOk_; }
  [[nodiscard]] long long framesPresented() const noexcept { return frames_; }

  /// The view a frame is drawn with: the scene's camera, or one showing the standard stage
  /// width around the origin when the scene has none.
  [[nodiscard]] static CameraView EffectiveCamera(const DrawList& frame);

  SdlTextDrawer& text() noexcept { return text_; }
  /// Drawn over every frame after the UI (the desktop's --stats figures, notices), with Fill
  /// and text(), never straight to the renderer: the backend redraws only what changed.
  void SetOverlay(std::function<void(SdlRenderBackend&)> overlay) { overlay_ = std::move(overlay); }
  /// A rectangle of colour in picture pixels, for overlays.
  void Fill(const SDL_FRect& rect, SDL_Color c);
  /// Share of the picture drawn over by the last frame (1: all of it; less where the frame
  /// before it is kept and only what differs is redrawn).
  [[nodiscard]] double lastRedrawn() const noexcept { return ops_.lastRedrawn(); }
  /// SDL draw calls of the last presented frame (copies, fills, geometry, glyphs).
  [[nodiscard]] std::size_t drawCalls() const noexcept { return lastCalls_; }

 private:
  void DrawItem_(const DrawList& frame, const DrawItem& item, float ppu, float cx, float cy);
  void DrawUi();
  void DrawGraphic(Graphic& g);
  /// An unturned texture at `dst` through its copy at that size.
  void CopySized(SDL_Texture* tex, const SDL_FRect& dst, SDL_Color c);
  /// The touch aid: a ring where each finger is on the screen.
  void DrawTouches();
  [[nodiscard]] const MaterialDef* MaterialOf(const DrawItem& item) const;
  [[nodiscard]] double Now(const DrawList& frame) const;

  SdlWindow& window_;
  World* world_;
  SdlTextureCache textures_;
  SdlTextDrawer text_;
  std::string screenshotFile_;
  bool screenshotOk_ = false;
  long long frames_ = 0;
  std::size_t calls_ = 0, lastCalls_ = 0;
  std::function<void(SdlRenderBackend&)> overlay_;
  bool reducedFlashing_ = false;  ///< the player's setting, read once a frame
  std::vector<const GameObject*> pressed_;  ///< under a finger this frame, and their parents
  std::vector<Graphic*> graphics_;  ///< the UI drawn this frame, bottom first
  SdlDrawOps ops_;
  bool keepsPixels_;  ///< the software renderer: the window keeps what was drawn
  unsigned long presentsSeen_ = 0, generationSeen_ = 0;
  int lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace bh
