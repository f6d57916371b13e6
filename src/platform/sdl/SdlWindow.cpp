#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <string_view>

#include "platform/core/Log.h"

namespace bh {

SdlWindow::SdlWindow(const WindowOptions& o) {
  if (o.offscreen) {
    // Software output is pixel-identical on every driver, so screenshots compare in tests.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  // The software renderer draws into the window's own pixels; SDL would otherwise show
  // them through an OpenGL texture where it can (on a machine without a GPU, a second
  // software rasteriser), which costs more than the drawing.
  if (const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER); driver && std::string_view(driver) == "software")
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  Uint32 flags = SDL_WINDOW_RESIZABLE | (o.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) {
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot open the window: " + why);
  }
  Uint32 rflags = o.offscreen ? SDL_RENDERER_SOFTWARE : (SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  renderer_ = SDL_CreateRenderer(window_, -1, rflags);
  if (!renderer_ && !o.offscreen) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot create the renderer: " + why);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlWindow::~SdlWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Rect SdlWindow::Letterbox(int w, int h) noexcept {
  if (w <= 0 || h <= 0) return {0, 0, 0, 0};
  // Integer maths so the picture's size does not flicker by a pixel between frames.
  long long vw = w, vh = static_cast<long long>(w) * ASPECT_H / ASPECT_W;
  if (vh > h) {
    vh = h;
    vw = static_cast<long long>(h) * ASPECT_W / ASPECT_H;
  }
  return {static_cast<float>((w - vw) / 2), static_cast<float>((h - vh) / 2), static_cast<float>(vw), static_cast<float>(vh)};
}

void SdlWindow::OutputSize(int& w, int& h) const {
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
}

Rect SdlWindow::viewport() const {
  int w = 0, h = 0;
  OutputSize(w, h);
  return Letterbox(w, h);
}

bool SdlWindow::BeginFrame(bool paintsPicture) {
  // The viewport is kept in output pixels as given at a scale of 1; the scale set after it
  // applies to the drawing only.
  SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
  SDL_RenderSetViewport(renderer_, nullptr);
  int ow = 0, oh = 0;
  OutputSize(ow, oh);
  const Rect v = Letterbox(ow, oh);
  // Without bars, clearing would only write 8 MB that the picture then covers.
  const bool clear = !paintsPicture || v.width < static_cast<float>(ow) || v.height < static_cast<float>(oh);
  if (clear) {
    SDL_SetRenderDrawColor(renderer_, 12, 12, 16, 255);
    SDL_RenderClear(renderer_);
  }
  const bool kept = !clear && v == lastView_ && pictureW_ == lastPictureW_ && pictureH_ == lastPictureH_;
  lastView_ = v;
  lastPictureW_ = pictureW_;
  lastPictureH_ = pictureH_;
  SDL_Rect r{static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width), static_cast<int>(v.height)};
  SDL_RenderSetViewport(renderer_, &r);
  if (pictureW_ > 0 && pictureH_ > 0)
    SDL_RenderSetScale(renderer_, v.width / static_cast<float>(pictureW_), v.height / static_cast<float>(pictureH_));
  return kept;
}

void SdlWindow::EndFrame() {
  SDL_RenderPresent(renderer_);
  ++presents_;
}

bool SdlWindow::SaveScreenshot(const std::string& file) {
  Rect v = viewport();
  const int w = static_cast<int>(v.width), h = static_cast<int>(v.height);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Error(std::string("screenshot: ") + SDL_GetError());
    return false;
  }
  // The viewport is set, so reading the whole of it gives the picture without its bars.
  SDL_Rect area{0, 0, w, h};
  bool ok = SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
  if (!ok) Log::Error(std::string("screenshot: cannot read the picture: ") + SDL_GetError());
  if (ok && IMG_SavePNG(s, file.c_str()) != 0) {
    Log::Error("screenshot: cannot write " + file + ": " + IMG_GetError());
    ok = false;
  }
  SDL_FreeSurface(s);
  return ok;
}

unsigned SdlWindow::windowId() const noexcept { return SDL_GetWindowID(window_); }

}  // namespace bh

namespace bh {

bool SdlWindow::SetFullScreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("window: cannot ") + (on ? "go full screen" : "leave full screen") + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace bh
