/*
 * Enters the melee component classes in the shared TypeRegistry, each under a string equal to its
 * class name.
 */
#include "enemies/melee/MeleeComponents.h"

#include "enemies/melee/AttackShield.h"
#include "enemies/melee/DroidZapperAttack.h"
#include "enemies/melee/GuardianAnimeFlag.h"
#include "enemies/melee/GuardianAttack.h"
#include "enemies/melee/MafiaAttack.h"
#include "enemies/melee/ShieldmanAttack.h"
#include "enemies/melee/SlashAttack.h"
#include "enemies/melee/WolfAttack.h"
#include "enemies/melee/WolfBite.h"
#include "platform/core/Reflection.h"

namespace bh {

// A new melee component needs its own line here to be registered with the others. The string is
// separate from the class identifier, so renaming a class does not change its registered name.
void RegisterMeleeComponents() {
  auto& r = TypeRegistry::Get();
  r.Add<AttackShield>("AttackShield");
  r.Add<DroidZapperAttack>("DroidZapperAttack");
  r.Add<GuardianAnimeFlag>("GuardianAnimeFlag");
  r.Add<GuardianAttack>("GuardianAttack");
  r.Add<MafiaAttack>("MafiaAttack");
  r.Add<ShieldmanAttack>("ShieldmanAttack");
  r.Add<SlashAttack>("SlashAttack");
  r.Add<WolfAttack>("WolfAttack");
  r.Add<WolfBite>("WolfBite");
}

}  // namespace bh
