// Animation controllers (content/animations/*.json).
#include "FuzzSupport.h"
#include "platform/anim/AnimatorController.h"

// Passes the bytes through the JSON parser into the controller parser; an exception other than
// ContentError escapes, and libFuzzer reports a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bh;
  try {
    (void)AnimatorController::Parse(ParseJsonText(fuzz::Text(data, size), "animations/fuzz.json"), "animations/fuzz.json");
  } catch (const ContentError&) {
  }
  return 0;
}
