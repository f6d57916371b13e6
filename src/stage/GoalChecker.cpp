/*
 * Enter and exit events from objects tagged "Player" set and clear one flag, which
 * ReturnArrivalPlayer hands out.
 */
#include "stage/GoalChecker.h"

#include "platform/physics/Collider2D.h"

namespace bh {

void GoalChecker::OnTriggerEnter2D(Collider2D& other) {
  if (other.gameObject().CompareTag("Player")) arrivalPlayer = true;
}

void GoalChecker::OnTriggerExit2D(Collider2D& other) {
  if (other.gameObject().CompareTag("Player")) arrivalPlayer = false;
}

}  // namespace bh
