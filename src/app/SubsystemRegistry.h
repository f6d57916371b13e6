#pragma once
// The game's subsystem folders, each adding its component types and services.
#include <nlohmann/json.hpp>

namespace bh {
class World;
/// Calls every folder's registration function (player, stage, enemies, ...).
void RegisterGameComponents();
/// Installs the embedded services of the game's platform interfaces (database, analytics...).
void InstallGameServices(World& world);
/// Sets up what the title and login would for a stage started directly.
void PrepareGameForDirectRun(World& world);
/// A direct run plays the chapter and stage its scene's settings name ("chapter", "stage"),
/// as the stage select would have set them.
void ApplyDirectRunSettings(World& world, const nlohmann::json& settings);
}  // namespace bh
