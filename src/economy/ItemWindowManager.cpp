/*
 * Runs the use of an item in two steps over the player record. OpenWindow reads the record and
 * fills both this window and the confirmation window for the current itemType. Use then checks the
 * conditions again, takes one item, applies and saves its effect, and swaps this window for the
 * confirmation. itemType must therefore be set before OpenWindow and stay unchanged until Use.
 */
#include "economy/ItemWindowManager.h"

#include "online/DatabaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Analytics.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh {

void ItemWindowManager::OpenWindow() {
  const int t = static_cast<int>(itemType);
  const PlayerData* p = ItemUtility::PlayerRecord();
  const char* messageKey = nullptr;
  bool usable = false;
  switch (itemType) {
    case Utility::ItemType::RECOVERY_LIFE:
      // Without a player record usable stays false, so the refusal message is chosen and the
      // button is hidden; the other two kinds behave the same way.
      usable = p && p->life < LIVES_MAX;
      messageKey = usable ? "ITEM_USE_USING" : "ITEM_USE_MESSSAGE1";
      break;
    case Utility::ItemType::FULL_HEALTH:
      usable = p && !p->useFullHealthItem;
      messageKey = usable ? "ITEM_USE_USING" : "ITEM_USE_MESSSAGE2";
      break;
    case Utility::ItemType::STAR:
      usable = p && !p->useStarItem;
      messageKey = usable ? "ITEM_USE_USING" : "ITEM_USE_MESSSAGE3";
      break;
    case Utility::ItemType::ITEM_TYPE_NUM: break;
  }
  // A null key means itemType was ITEM_TYPE_NUM: the texts and pictures keep their earlier
  // content, but the window still opens.
  if (messageKey) {
    const std::string name = ItemUtility::GetItemName(t);
    if (Text* x = ItemName.get()) x->SetText(name);
    // The confirmation window's name and picture are set already here, because OpenConfWindow only
    // opens it.
    if (Text* x = ItemConfName.get()) x->SetText(name);
    if (t < static_cast<int>(icons.size())) {
      if (Image* i = IconImage.get()) i->sprite = icons[static_cast<std::size_t>(t)];
      if (Image* i = IconConfImage.get()) i->sprite = icons[static_cast<std::size_t>(t)];
    }
    if (Text* x = ItemDescription.get()) x->SetText(ItemUtility::GetItemDescription(t));
    if (Text* x = ItemCount.get()) x->SetText("×" + std::to_string(ItemUtility::GetHaveItemNum(t)));
    if (Text* x = ItemDetail.get()) x->SetText(Localize(messageKey));
    if (Button* b = buyButton.get()) b->gameObject().SetActive(usable);
  } else {
    Log::Warning("エラー発生!!!");
  }
  // Visibility follows the item's state and interactable follows the count: with 4 lives and no
  // recovery item the button is shown but cannot be pressed.
  if (Button* b = buyButton.get()) b->interactable = ItemUtility::GetHaveItemNum(t) >= 1;
  SimpleWindow::OpenWindow();
}

void ItemWindowManager::Use() {
  PlayerData* p = ItemUtility::PlayerRecord();
  const int t = static_cast<int>(itemType);
  if (!isOpen() || !p || ItemUtility::GetHaveItemNum(t) < 1) {
    Log::Warning("ItemWindowManager: nothing used (window closed, no record or no item left)");
    return;
  }
  switch (itemType) {
    case Utility::ItemType::STAR:
      // Returning here leaves the item unspent and the window open, as the same test does for the
      // other kinds.
      if (p->useStarItem) return;
      --p->starItemNum;
      p->SaveStarItemNum();
      p->useStarItem = true;
      p->SaveUseStarItem();
      break;
    case Utility::ItemType::FULL_HEALTH:
      if (p->useFullHealthItem) return;
      --p->fullHealthItemNum;
      p->SaveFullHealthItemNum();
      p->useFullHealthItem = true;
      p->SaveUseFullHealthItem();
      break;
    case Utility::ItemType::RECOVERY_LIFE:
      if (p->life > LIVES_MAX - 1) return;
      --p->recoveryLifeItemNum;
      p->SaveRecoveryLifeItemNum();
      // The value is set, not added, so 3 lives and 9 lives both become 11;
      // LivesCountManager::Update then brings the record to 10 and stops the countdown.
      p->life = RECOVERED_LIFE;
      p->SaveLife();
      if (IAnalytics* a = world().services().Get<IAnalytics>())
        a->LogEvent("USE_ITEM", {{"item_name", std::string("残機回復")}, {"stage_name", std::int64_t{0}}});
      break;
    // The count check above already turns this value away, since its count reads as 0.
    case Utility::ItemType::ITEM_TYPE_NUM:
      Log::Info("itemType wrong itemType:" + std::to_string(t));
      break;
  }
  CloseWindow();
  OpenConfWindow();
}

void ItemWindowManager::OpenConfWindow() {
  if (SimpleWindow* c = aniConf.get()) c->OpenWindow();
}

void ItemWindowManager::CloseConfWindow() {
  if (SimpleWindow* c = aniConf.get()) c->CloseWindow();
}

void ItemWindowManager::Reflect(TypeBuilder<ItemWindowManager>& b) {
  ReflectWindow(b);
  b.Field("itemType", &ItemWindowManager::itemType)
      .Field("ItemName", &ItemWindowManager::ItemName)
      .Field("ItemDescription", &ItemWindowManager::ItemDescription)
      .Field("ItemDetail", &ItemWindowManager::ItemDetail)
      .Field("ItemCount", &ItemWindowManager::ItemCount)
      .Field("IconImage", &ItemWindowManager::IconImage)
      .Field("ItemConfName", &ItemWindowManager::ItemConfName)
      .Field("IconConfImage", &ItemWindowManager::IconConfImage)
      .Field("icons", &ItemWindowManager::icons)
      .Field("buyButton", &ItemWindowManager::buyButton)
      .Field("aniConf", &ItemWindowManager::aniConf)
      .Operation("SetItemType", &ItemWindowManager::SetItemType)
      .Operation("Use", &ItemWindowManager::Use)
      .Operation("OpenConfWindow", &ItemWindowManager::OpenConfWindow)
      .Operation("CloseConfWindow", &ItemWindowManager::CloseConfWindow);
}

}  // namespace bh
