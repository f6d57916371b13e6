/*
 * Keeps one flag in step with the boss's entries and exits; colliders whose object has no
 * LouisTeleport leave it unchanged.
 */
#include "bosses/aura/LouisAreaField.h"

#include "bosses/aura/LouisTeleport.h"
#include "platform/physics/Collider2D.h"

namespace bh {

void LouisAreaField::OnTriggerEnter2D(Collider2D& other) {
  if (other.gameObject().GetComponent<LouisTeleport>()) m_isInLouis = true;
}

void LouisAreaField::OnTriggerExit2D(Collider2D& other) {
  if (other.gameObject().GetComponent<LouisTeleport>()) m_isInLouis = false;
}

}  // namespace bh
