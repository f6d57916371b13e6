#include "menus/MenusComponents.h"

#include "menus/MissWindow.h"
#include "menus/TitleManager.h"
#include "platform/core/Reflection.h"

namespace bh {

void RegisterMenusComponents() {
  TypeRegistry::Get().Add<MissWindow>("MissWindow");
  TypeRegistry::Get().Add<TitleManager>("TitleManager");
}

}  // namespace bh
