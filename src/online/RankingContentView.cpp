/*
 * Fills a ranking row in two steps: the rank first settles size and colour, then the texts are
 * written. The order matters, since writing reads the bold flag and the name size that styling
 * leaves behind. On later frames a name that wraps is shrunk, and the next fill puts it back to
 * its full size.
 */
#include "online/RankingContentView.h"

#include "platform/ui/Widgets.h"

namespace bh {

namespace {

struct RankLook {
  int fontSize;
  Color color;
};

Color Rgb(int r, int g, int b) { return Color{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

// The index is rank - 1, so rank 1 gets size 80 and rank 3 size 60; 0, negatives and 4 upwards get
// nullptr.
const RankLook* TopLook(int rank) {
  static const RankLook looks[] = {{80, Rgb(248, 78, 255)}, {70, Rgb(255, 184, 0)}, {60, Rgb(3, 255, 0)}};
  return rank >= 1 && rank <= 3 ? &looks[rank - 1] : nullptr;
}

}  // namespace

void RankingContentView::Awake() {
  if (Text* t = nameText.get()) nameFontSize_ = t->fontSize;
}

void RankingContentView::Style(int rank, bool ownRow) {
  if (isClearRankShow) return;
  const RankLook* top = TopLook(rank);
  if (!top && !ownRow) {
    rankFont = false;
    return;
  }
  const RankLook plain{50, Color{0, 0, 0, 1}};
  const RankLook& look = top ? *top : plain;
  for (Text* t : {rankText.get(), nameText.get(), dataText.get()}) {
    if (!t) continue;
    t->fontSize = look.fontSize;
    t->color = look.color;
  }
  if (nameText) nameFontSize_ = look.fontSize;
  // An own row at rank 2 turns bold; at rank 7 `top` is null and it stays plain.
  rankFont = ownRow && top;
}

void RankingContentView::Fill(const std::string& rank, const std::string& userName, const std::string& data) {
  if (Text* t = rankText.get()) t->text = rankFont ? "<b>" + rank + "</b>" : rank;
  if (Text* t = nameText.get()) {
    t->text = userName;
    // Undoes the shrinking done for the name shown before; a size of 0 means none is known yet, so
    // the text keeps its own.
    if (nameFontSize_ > 0) t->fontSize = nameFontSize_;
  }
  if (Text* t = dataText.get()) t->text = data;
  nameAutoSize = false;
}

void RankingContentView::Init(int rank, const std::string& userName, const std::string& data) {
  Style(rank, false);
  Fill(std::to_string(rank), userName, data);
}

void RankingContentView::UpdateText(int rank, const std::string& userName, const std::string& data) {
  Style(rank, true);
  Fill(rank >= 1 ? std::to_string(rank) : std::string(), userName, data);
}

void RankingContentView::Update() {
  Text* t = nameText.get();
  if (!t) return;
  if (t->layout().lines.size() > 1) nameAutoSize = true;
  // The engine's text has no best fit: shrink until the name is one line again.
  while (nameAutoSize && t->layout().lines.size() > 1 && t->fontSize > MIN_NAME_FONT_SIZE) t->fontSize -= 2;
}

void RankingContentView::Reflect(TypeBuilder<RankingContentView>& b) {
  b.Field("rankText", &RankingContentView::rankText)
      .Field("nameText", &RankingContentView::nameText)
      .Field("dataText", &RankingContentView::dataText)
      .Field("isClearRankShow", &RankingContentView::isClearRankShow)
      .Field("nameAutoSize", &RankingContentView::nameAutoSize)
      .Field("rankFont", &RankingContentView::rankFont);
}

}  // namespace bh
