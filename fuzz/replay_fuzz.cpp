// Replay files (brindlehop replay FILE): every field checked before a run starts.
#include "FuzzSupport.h"
#include "app/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bh;
  try {
    const ReplayFile r = ReplayFile::FromJson(ParseJsonText(fuzz::Text(data, size), "run.replay.json"), "run.replay.json");
    (void)r.ToJson().dump();
  } catch (const ContentError&) {
  }
  return 0;
}
