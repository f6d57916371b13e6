#include "procedural/ProceduralComponents.h"

#include "platform/core/Reflection.h"
#include "procedural/AutoBackManager.h"
#include "procedural/AutoStageCustom_Sci.h"
#include "procedural/AutoTileRender.h"

namespace bh {

void RegisterProceduralComponents() {
  auto& r = TypeRegistry::Get();
  r.Add<AutoStageCustom_Sci>("AutoStageCustom_Sci");
  r.Add<AutoTileRender>("AutoTileRender");
  r.Add<AutoBackManager>("AutoBackManager");
}

}  // namespace bh
