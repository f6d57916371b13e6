/*
 * Maps an item kind, passed as an int, to its text keys and to its counter in the player record,
 * and turns values outside the enum into an empty result instead of an out-of-range index.
 */
#include "economy/ItemUtility.h"

#include "online/DatabaseManager.h"
#include "platform/services/TextLocalization.h"

namespace bh {

namespace {
// Indexed by the ItemType value, as is DESCRIPTION_KEYS, so both must keep the enum's order and
// gain an entry with a new kind.
constexpr const char* NAME_KEYS[] = {"FULL_LIFE_ITEM", "FULL_HEALTH_ITEM", "STAR_ITEM"};
constexpr const char* DESCRIPTION_KEYS[] = {"USE_FULL_LIFE_MESSAGE", "FULL_HEALTH_ITEM_EXPLAIN", "STAR_ITEM_EXPLAIN"};
bool Known(int t) { return t >= 0 && t < static_cast<int>(Utility::ItemType::ITEM_TYPE_NUM); }
}  // namespace

PlayerData* ItemUtility::PlayerRecord() {
  DatabaseManager* m = DatabaseManager::Instance;
  return m && m->playerData ? &*m->playerData : nullptr;
}

// The pointer leads into the live record, so a write through it changes the player's count without
// saving it.
int* ItemUtility::HaveItemCount(int itemType) {
  PlayerData* p = PlayerRecord();
  if (!p || !Known(itemType)) return nullptr;
  PlayerData& d = *p;
  switch (static_cast<Utility::ItemType>(itemType)) {
    case Utility::ItemType::RECOVERY_LIFE: return &d.recoveryLifeItemNum;
    case Utility::ItemType::FULL_HEALTH: return &d.fullHealthItemNum;
    case Utility::ItemType::STAR: return &d.starItemNum;
    case Utility::ItemType::ITEM_TYPE_NUM: break;
  }
  return nullptr;
}

int ItemUtility::GetHaveItemNum(int itemType) {
  const int* n = HaveItemCount(itemType);
  return n ? *n : 0;
}

std::string ItemUtility::GetItemName(int itemType) { return Known(itemType) ? Localize(NAME_KEYS[itemType]) : ""; }

std::string ItemUtility::GetItemDescription(int itemType) {
  return Known(itemType) ? Localize(DESCRIPTION_KEYS[itemType]) : "";
}

}  // namespace bh
