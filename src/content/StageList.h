#pragma once
// The development list of downloadable stages (3-1 to 10-10 and the bonus stages): one
// button each, laid out in a grid inside this object's rectangle, that does what the stage
// select would (current chapter and stage, configuration reload) and then calls LoadStage
// (or LoadBounusStage) without unloading the list's own scene.
#include "content/StageBundleLoad.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class StageList : public Component {
 public:
  static constexpr int FIRST_CHAPTER = 3;
  static constexpr int LAST_CHAPTER = 10;
  static constexpr int STAGES = 10;
  static constexpr int BONUS_STAGES = 2;

  Ref<StageBundleLoad> loader;
  Vec2 cellSize{100, 120};   ///< canvas units
  Vec2 spacing{4, 8};
  int fontSize = 34;

  void Start() override;
  /// What a button does; chapter Utility::BONUS_STAGE_CHAPTER_NUM for a bonus stage.
  void Choose(int chapter, int stage);

  static void Reflect(TypeBuilder<StageList>& b) {
    b.Field("loader", &StageList::loader)
        .Field("cellSize", &StageList::cellSize)
        .Field("spacing", &StageList::spacing)
        .Field("fontSize", &StageList::fontSize);
  }

 private:
  void AddButton(int row, int column, const std::string& label, int chapter, int stage);
};

}  // namespace bh
