#pragma once
// The aim line while aiming: the first leg of the flight and its first bounce, from ray
// casts against the aim-line layer (12).
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class LineRenderer;
class PlayerCondition;
class TateMain;

class RocketLine_Tate : public Component {
 public:
  bool rocketAble = false;  ///< written by the knob each frame
  Vec3 trp{0, 0, 0};
  Vec3 arr{0, 0, 0};
  Vec3 pos{0, 0, 0};
  float thickX = 0.4f;
  float thickY = 0.4f;
  std::vector<Vec3> positions;  ///< the line's points this frame, handed to the LineRenderer
  Vec2 leftVec{-0.001f, 0};
  Vec2 rightVec{0.001f, 0};
  Vec2 upVec{0, 0.001f};
  Vec2 downVec{0, -0.001f};
  int layerMask = 4096;
  float deg = 0.01f;

  void Awake() override;
  void Update() override;

  [[nodiscard]] bool visible() const noexcept { return visible_; }

  void DumpExtra(nlohmann::json& out) const override;
  static void Reflect(TypeBuilder<RocketLine_Tate>& b);

 private:
  void Show(bool on);
  void Publish();

  bool visible_ = false;
  Ref<TateMain> tate_;
  Ref<LineRenderer> line_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
