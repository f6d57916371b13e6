/*
 * Enters the procedural stage components in the shared type registry, each under a string spelled
 * like its class name. A further component needs its header included here and an Add line of its
 * own.
 */
#include "procedural/ProceduralComponents.h"

#include "platform/core/Reflection.h"
#include "procedural/AutoBackManager.h"
#include "procedural/AutoStageCustom_Sci.h"
#include "procedural/AutoTileRender.h"
#include "procedural/BattleTowerCreate.h"
#include "procedural/BattleTowerManager.h"
#include "procedural/MakeMaze.h"

namespace bh {

void RegisterProceduralComponents() {
  auto& r = TypeRegistry::Get();
  r.Add<AutoStageCustom_Sci>("AutoStageCustom_Sci");
  r.Add<AutoTileRender>("AutoTileRender");
  r.Add<AutoBackManager>("AutoBackManager");
  r.Add<BattleTowerCreate>("BattleTowerCreate");
  r.Add<BattleTowerManager>("BattleTowerManager");
  r.Add<MakeMaze>("MakeMaze");
}

}  // namespace bh
