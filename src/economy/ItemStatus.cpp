/*
 * Shows one item kind as a row: Start writes the name and picture once, Update rewrites the count,
 * and Click hands the kind to the shared item window and opens it.
 */
#include "economy/ItemStatus.h"

#include "economy/ItemWindowManager.h"
#include "platform/ui/Widgets.h"

namespace bh {

void ItemStatus::Start() {
  const int t = static_cast<int>(itemType);
  if (Text* n = itemNameText.get()) n->SetText(ItemUtility::GetItemName(t));
  // A kind with no entry in the window's icon list keeps the sprite the row already has.
  if (ItemWindowManager* w = iwm.get(); w && t >= 0 && t < static_cast<int>(w->icons.size()))
    if (Image* i = IconImage.get()) i->sprite = w->icons[static_cast<std::size_t>(t)];
}

void ItemStatus::Update() {
  if (Text* c = count.get()) c->SetText("x " + std::to_string(ItemUtility::GetHaveItemNum(static_cast<int>(itemType))));
}

void ItemStatus::Click() {
  ItemWindowManager* w = iwm.get();
  if (!w) return;
  // The kind must be set before OpenWindow, which chooses its texts and button state from it.
  w->itemType = itemType;
  w->OpenWindow();
}

void ItemStatus::Reflect(TypeBuilder<ItemStatus>& b) {
  b.Field("itemType", &ItemStatus::itemType)
      .Field("itemNameText", &ItemStatus::itemNameText)
      .Field("IconImage", &ItemStatus::IconImage)
      .Field("count", &ItemStatus::count)
      .Field("iwm", &ItemStatus::iwm)
      .Operation("Click", &ItemStatus::Click);
}

}  // namespace bh
