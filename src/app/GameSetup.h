#pragma once
// Everything a run of the game needs before its first scene: component types, engine
// subsystems and the embedded platform services.
#include <memory>

#include "platform/core/World.h"

namespace bh {

/// The scene the application starts at (the desktop game, --app runs).
inline constexpr const char* APP_START_SCENE = "Title";

/// Registers every component type of the engine and the game (idempotent).
void RegisterAllComponents();
/// A world with the engine subsystems and the default embedded services under options.dataDir.
std::unique_ptr<World> CreateGameWorld(WorldOptions options);
/// What a direct stage run needs before its scene loads (the long-lived singletons, the
/// player record), and the chapter and stage the scene's "settings" name for such runs.
/// Nothing for a scene whose settings say "application": true (the title): it brings the
/// singletons itself, as the application starts.
void PrepareDirectSceneRun(World& world, const std::string& scene = {});
/// A headless run against a server, after each frame: waits for the answers on the wire, so
/// that each arrives on the next frame as with the embedded backends and a scripted run plays
/// the same whatever the server's latency. Nothing for the embedded backends.
void AwaitServiceAnswers(World& world);
/// At the end of a run against a server: delivers the answers still on the way (bounded),
/// so that what the run filed as it ended (a clear's stars, its ranking entry) gets there.
void FinishServiceCalls(World& world);

}  // namespace bh
