#pragma once
// The item helpers: the player's count of an item kind, its name and its description.
#include <string>

#include "content/Utility.h"
#include "platform/core/Reflection.h"

namespace bh {

class PlayerData;

struct ItemUtility {
  /// The loaded player record, nullptr before it exists.
  [[nodiscard]] static PlayerData* PlayerRecord();
  /// 0 when there is no player record or the value is not one of the three kinds.
  [[nodiscard]] static int GetHaveItemNum(int itemType);
  /// The localized name; "" for other values.
  [[nodiscard]] static std::string GetItemName(int itemType);
  /// The localized description; "" for other values.
  [[nodiscard]] static std::string GetItemDescription(int itemType);
  /// The player record's count of that kind, nullptr when there is none.
  [[nodiscard]] static int* HaveItemCount(int itemType);
};

}  // namespace bh

BH_ENUM_NAMES(bh::Utility::ItemType, {bh::Utility::ItemType::RECOVERY_LIFE, "RECOVERY_LIFE"},
              {bh::Utility::ItemType::FULL_HEALTH, "FULL_HEALTH"}, {bh::Utility::ItemType::STAR, "STAR"},
              {bh::Utility::ItemType::ITEM_TYPE_NUM, "ITEM_TYPE_NUM"});
