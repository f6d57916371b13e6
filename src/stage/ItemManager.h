#pragma once
// The stage's stock of items readied in the menu (full barriers and stars), used by the two
// item buttons of the stage screen.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class PlayerCondition;
class SoundManager;
class Text;

class ItemManager : public Component {
 public:
  static constexpr int FULL_HEALTH = 4;
  static constexpr float STAR_ITEM_TIME = 15.0f;
  Ref<PlayerCondition> pc;
  int fullBarrierNumber = 0;
  int starNumber = 0;
  Ref<Text> fullBarrierText, starText;
  TemplateRef effectStar;

  void Start() override;
  void Update() override;
  void FullBarrierItemActive();
  void StarItemActive();
  /// Both counters as "x " + the number.
  void UpdateItemNumberText();

  static void Reflect(TypeBuilder<ItemManager>& b);

 private:
  [[nodiscard]] PlayerCondition* runState() const;
  Ref<GameObject> player_;
  Ref<SoundManager> sound_;
  int shownBarrier_ = -1, shownStar_ = -1;
};

}  // namespace bh
