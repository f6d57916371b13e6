/*
 * Supplies the one shared instance of the tutorial's knob rules.
 */
#include "player/RocketButtonTutorial.h"

namespace bh {

const RocketButtonTutorial& RocketButtonTutorial::Get() {
  static const RocketButtonTutorial rules;
  return rules;
}

}  // namespace bh
