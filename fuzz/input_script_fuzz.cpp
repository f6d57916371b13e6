// Input scripts (--input FILE): parsed, then every frame's touches asked for as a run does.
#include "FuzzSupport.h"
#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bh;
  try {
    const InputScript s = InputScript::Parse(ParseJsonText(fuzz::Text(data, size), "input.json"), "input.json");
    std::vector<Touch> previous;
    for (long long f = 0; f < 64; ++f) {
      previous = s.TouchesFor(f, previous);
      (void)s.AxesFor(f);
    }
  } catch (const ContentError&) {
  }
  return 0;
}
