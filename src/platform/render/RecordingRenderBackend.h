#pragma once
// The headless backend: draws nothing, and builds a frame's draw list only when asked for it
// (tests, screenshots), from the render system's kept list, without copying it.
#include "platform/render/RenderBackend.h"

namespace bh {

class RecordingRenderBackend : public IRenderBackend {
 public:
  /// A list handed over directly (not by the render system) is copied.
  void Present(const DrawList& frame) override {
    own_ = frame;
    shown_ = &own_;
    source_ = nullptr;
    ++frames_;
  }
  [[nodiscard]] bool presentsEveryFrame() const noexcept override { return false; }
  void FrameSkipped(RenderSystem& source, World& world) override {
    source_ = &source;
    world_ = &world;
    shown_ = nullptr;
    ++frames_;
  }
  /// The last frame's draw list, built now if nobody asked for it yet; valid until the next frame.
  [[nodiscard]] const DrawList& last() const;
  [[nodiscard]] long long framesPresented() const noexcept { return frames_; }
  /// The last frame's items drawn for one object path (in drawing order).
  [[nodiscard]] std::vector<const DrawItem*> ItemsOf(const std::string& objectPath) const {
    std::vector<const DrawItem*> out;
    for (auto& i : last().items)
      if (i.objectPath() == objectPath) out.push_back(&i);
    return out;
  }

 private:
  DrawList own_;
  mutable const DrawList* shown_ = &own_;
  RenderSystem* source_ = nullptr;
  World* world_ = nullptr;
  long long frames_ = 0;
};

}  // namespace bh
