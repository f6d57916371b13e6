#pragma once
// One row of the items tab: an item kind, its name, picture and count.
#include "economy/ItemUtility.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Image;
class Text;
class ItemWindowManager;

class ItemStatus : public Component {
 public:
  Utility::ItemType itemType = Utility::ItemType::RECOVERY_LIFE;
  Ref<Text> itemNameText;
  Ref<Image> IconImage;
  Ref<Text> count;
  Ref<ItemWindowManager> iwm;

  void Start() override;
  void Update() override;
  void Click();

  static void Reflect(TypeBuilder<ItemStatus>& b);
};

}  // namespace bh
