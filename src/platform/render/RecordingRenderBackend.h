#pragma once
// The headless backend: draws nothing, keeps the last frame's draw list for inspection.
#include "platform/render/RenderBackend.h"

namespace bh {

class RecordingRenderBackend : public IRenderBackend {
 public:
  void Present(const DrawList& frame) override {
    last_ = frame;
    ++frames_;
  }
  [[nodiscard]] const DrawList& last() const noexcept { return last_; }
  [[nodiscard]] long long framesPresented() const noexcept { return frames_; }
  /// The last frame's items drawn for one object path (in drawing order).
  [[nodiscard]] std::vector<const DrawItem*> ItemsOf(const std::string& objectPath) const {
    std::vector<const DrawItem*> out;
    for (auto& i : last_.items)
      if (i.object == objectPath) out.push_back(&i);
    return out;
  }

 private:
  DrawList last_;
  long long frames_ = 0;
};

}  // namespace bh
