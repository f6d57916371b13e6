#pragma once
// --validate-content checks for the engine's own content folders (animations, render).
namespace bh {
void RegisterEngineContentChecks();
}  // namespace bh
