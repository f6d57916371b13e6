/*
 * Builds a grid of buttons, a row per chapter and a last row for the bonus stages, and turns a
 * press into a stage load. Start hands each cell to AddButton, whose click handler carries the
 * chapter and stage into Choose. Choose stores the selection in MainStatusManager first, so
 * whatever reads it during the reload or the load finds the new stage.
 */
#include "content/StageList.h"

#include "content/CacheManager.h"
#include "content/StageFetch.h"
#include "content/Utility.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "player/MainStatusManager.h"

namespace bh {

void StageList::Start() {
  int row = 0;
  for (int c = FIRST_CHAPTER; c <= LAST_CHAPTER; ++c, ++row)
    for (int s = 1; s <= STAGES; ++s) AddButton(row, s - 1, StageFetch::ChapterSceneName(c, s), c, s);
  // row has moved past the last chapter by now: chapters 3 to 10 fill rows 0 to 7, so the bonus
  // buttons land in row 8.
  for (int b = 1; b <= BONUS_STAGES; ++b)
    AddButton(row, b - 1, "B" + std::to_string(b), Utility::BONUS_STAGE_CHAPTER_NUM, b);
}

void StageList::AddButton(int row, int column, const std::string& label, int chapter, int stage) {
  GameObject& b = world().CreateObject("Stage " + label, &gameObject());
  b.SetLayer(gameObject().layer());
  auto& rt = b.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 1};
  rt.pivot = {0, 1};
  rt.sizeDelta = cellSize;
  // Offsets run from the top left corner, with rows going down as negative y. With the default
  // sizes, row 2, column 3 sits at (312, -256).
  rt.anchoredPosition = {static_cast<float>(column) * (cellSize.x + spacing.x),
                         -static_cast<float>(row) * (cellSize.y + spacing.y)};
  auto& img = b.AddComponent<Image>();
  img.color = chapter == Utility::BONUS_STAGE_CHAPTER_NUM ? Color{0.55f, 0.35f, 0.15f, 1} : Color{0.18f, 0.32f, 0.55f, 1};
  auto& button = b.AddComponent<Button>();
  button.AddOnClick([this, chapter, stage] { Choose(chapter, stage); });
  GameObject& t = world().CreateObject("Label", &b);
  t.SetLayer(gameObject().layer());
  auto& trt = t.AddComponent<RectTransform>();
  // Opposite corner anchors with a zero sizeDelta stretch the label over the whole button.
  trt.anchorMin = {0, 0};
  trt.anchorMax = {1, 1};
  trt.sizeDelta = {0, 0};
  auto& text = t.AddComponent<Text>();
  text.text = label;
  text.fontSize = fontSize;
  text.alignment = TextAnchor::MiddleCenter;
  text.raycastTarget = false;
}

void StageList::Choose(int chapter, int stage) {
  if (MainStatusManager* m = MainStatusManager::Instance) {
    m->chapter = chapter;
    m->stage = stage;
  }
  if (CacheManager* cm = CacheManager::Instance) {
    cm->Reloaded = false;
    cm->Reload(false);
  }
  StageBundleLoad* l = loader.get();
  if (!l) return;
  if (chapter == Utility::BONUS_STAGE_CHAPTER_NUM) l->LoadBounusStage(stage, false);
  else l->LoadStage(chapter, stage, false);
}

}  // namespace bh
