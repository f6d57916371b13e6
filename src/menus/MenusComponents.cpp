#include "menus/MenusComponents.h"

#include "menus/MissWindow.h"
#include "platform/core/Reflection.h"

namespace bh {

void RegisterMenusComponents() { TypeRegistry::Get().Add<MissWindow>("MissWindow"); }

}  // namespace bh
