#pragma once
// An offscreen window and SDL backend over a test's world, for tests that look at pixels.
#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/sdl/SdlWindow.h"

namespace bh::test {

class OffscreenView {
 public:
  OffscreenView(int width, int height, World& world) {
    WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.offscreen = true;
    window_ = std::make_unique<SdlWindow>(wo);
    backend_ = std::make_unique<SdlRenderBackend>(*window_, &world);
  }
  ~OffscreenView() {
    backend_.reset();  // before the window it draws into
    window_.reset();
  }
  /// Draws the list and writes it to `file`; false when no picture was written.
  bool Shot(const std::string& file, const DrawList& list) {
    backend_->RequestScreenshot(file);
    backend_->Present(list);
    return backend_->lastScreenshotOk();
  }
  [[nodiscard]] SdlRenderBackend& backend() { return *backend_; }

 private:
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<SdlRenderBackend> backend_;
};

}  // namespace bh::test
