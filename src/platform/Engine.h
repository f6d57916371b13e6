#pragma once
// Registration of the engine's own component types and subsystems.
namespace bh {
class World;
/// Registers Rigidbody2D, colliders, animators, renderers, UI widgets, audio sources...
void RegisterEngineComponents();
/// Adds physics, animation, UI, rendering and audio to a world (headless backends).
void InstallEngineSubsystems(World& world);
}  // namespace bh
