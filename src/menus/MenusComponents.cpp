#include "menus/MenusComponents.h"

#include "menus/MissWindow.h"
#include "menus/StoryList.h"
#include "menus/StoryPartManager.h"
#include "platform/core/Reflection.h"

namespace bh {

void RegisterMenusComponents() {
  auto& r = TypeRegistry::Get();
  r.Add<MissWindow>("MissWindow");
  r.Add<StoryList>("StoryList");
  r.Add<StoryPartManager>("StoryPartManager");
}

}  // namespace bh
