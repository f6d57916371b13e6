#include "menus/MenusComponents.h"

#include "menus/AllWindowwManager.h"
#include "menus/MissWindow.h"
#include "menus/ResultWindow.h"
#include "platform/core/Reflection.h"

namespace bh {

void RegisterMenusComponents() {
  TypeRegistry::Get().Add<AllWindowwManager>("AllWindowwManager");
  TypeRegistry::Get().Add<MissWindow>("MissWindow");
  TypeRegistry::Get().Add<ResultWindow>("ResultWindow");
}

}  // namespace bh
