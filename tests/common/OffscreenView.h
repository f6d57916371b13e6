#pragma once
// An offscreen window and SDL backend over a test's world, for tests that look at pixels.
#include <memory>
#include <string>

#include "common/SdlPictures.h"
#include "common/TestWorld.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"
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

/// A world on the "frontend_view" fixture scene drawn by an offscreen view of W x H pixels.
class FrontendViewTest : public WorldTest {
 protected:
  static constexpr int W = 270, H = 480;
  static constexpr float PPU = H / 12.0f;  // orthographicSize 6 in the fixture: 40 pixels a unit

  void SetUp() override {
    WorldTest::SetUp();
    UseOffscreenVideo();
    MakeWorld();
    world().SetScreenSize(W, H);
    world().LoadSceneNow("frontend_view");
    view_ = std::make_unique<OffscreenView>(W, H, world());
  }
  void TearDown() override { view_.reset(); }
  /// The picture of the current draw list, written into the test's data folder.
  std::string Shot(const std::string& name) {
    std::string file = (data_.path() / name).string();
    EXPECT_TRUE(view_->Shot(file, world().GetSubsystem<RenderSystem>()->CurrentDrawList(world())));
    return file;
  }

  std::unique_ptr<OffscreenView> view_;
};

}  // namespace bh::test
