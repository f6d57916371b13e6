#pragma once
// The desktop window and its renderer: a portrait picture letterboxed into whatever size the
// window has, or an offscreen surface of the same kind for screenshots.
#include <string>

#include "platform/ui/RectTransform.h"

struct SDL_Window;
struct SDL_Renderer;

namespace bh {

struct WindowOptions {
  int width = 540;    ///< pixels
  int height = 960;
  bool offscreen = false;  ///< hidden window on SDL's offscreen driver, software rendering
  bool vsync = true;
  std::string title = "Brindlehop";
};

class SdlWindow {
 public:
  /// Portrait aspect the picture keeps (width : height).
  static constexpr int ASPECT_W = 9, ASPECT_H = 16;

  /// Opens the window; throws std::runtime_error with SDL's reason when it cannot.
  explicit SdlWindow(const WindowOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// The largest ASPECT_W:ASPECT_H rectangle centred in `w` x `h` (x, y from the top-left).
  [[nodiscard]] static Rect Letterbox(int w, int h) noexcept;
  /// The picture's rectangle in the window's output pixels (top-left origin).
  [[nodiscard]] Rect viewport() const;
  /// Output size in pixels.
  void OutputSize(int& w, int& h) const;

  /// Clears the window to the bars' colour and restricts drawing to the viewport. A caller
  /// that paints the whole picture itself says so, and the window is then cleared only when
  /// it has bars. True when the picture still holds what the last frame drew (nothing
  /// cleared, the same viewport and picture size).
  bool BeginFrame(bool paintsPicture = false);
  /// Frames shown so far.
  [[nodiscard]] unsigned long presents() const noexcept { return presents_; }
  /// Whether drawing goes through SDL's software renderer, into the window's own pixels
  /// (which then stay from one frame to the next).
  [[nodiscard]] bool software() const noexcept { return software_; }
  /// Frames drawn in `w` x `h` pixels of their own, scaled into the viewport (a replay
  /// recorded at another screen size); 0 x 0 draws in the viewport's own pixels.
  void SetPictureSize(int w, int h) noexcept {
    pictureW_ = w;
    pictureH_ = h;
  }
  void EndFrame();
  /// Writes the current picture (the viewport) as PNG; false with a logged reason on failure.
  bool SaveScreenshot(const std::string& file);

  [[nodiscard]] SDL_Renderer* renderer() const noexcept { return renderer_; }
  [[nodiscard]] SDL_Window* window() const noexcept { return window_; }
  [[nodiscard]] unsigned windowId() const noexcept;
  /// Full screen on the window's display (desktop resolution) or back to the window; the
  /// picture stays letterboxed. False with a logged reason when SDL refuses.
  bool SetFullScreen(bool on);

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int pictureW_ = 0, pictureH_ = 0;
  unsigned long presents_ = 0;
  bool software_ = false;
  Rect lastView_{0, 0, 0, 0};
  int lastPictureW_ = 0, lastPictureH_ = 0;
};

}  // namespace bh
