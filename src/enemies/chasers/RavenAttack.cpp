/*
 * Supplies the dash for the swoop cycle run by SwoopAttack, scaling the horizontal speed by the
 * direction.
 */
#include "enemies/chasers/RavenAttack.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"

namespace bh {

void RavenAttack::Dive(Rigidbody2D& rb, float direction) { rb.SetVelocity({assaultVelo.x * direction, rb.velocity().y}); }

void RavenAttack::Reflect(TypeBuilder<RavenAttack>& b) { ReflectSwoop(b); }

}  // namespace bh
