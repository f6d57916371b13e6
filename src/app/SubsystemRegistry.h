#pragma once
// The game's subsystem folders, each adding its component types and services.
namespace bh {
class World;
/// Calls every folder's registration function (player, stage, enemies, ...).
void RegisterGameComponents();
/// Installs the embedded services of the game's platform interfaces (database, analytics...).
void InstallGameServices(World& world);
/// Sets up what the title and login would for a stage started directly.
void PrepareGameForDirectRun(World& world);
}  // namespace bh
