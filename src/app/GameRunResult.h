#pragma once
// What a replayed run came to, read from the stage's run state, clock and missions.
namespace bh {
/// Makes `brindlehop replay` report goal or death, clear time, score and clear stars.
void InstallGameRunResult();
}  // namespace bh
