#include "platform/Engine.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/services/PackagePump.h"
#include "platform/ui/UiComponents.h"

namespace bh {

void RegisterEngineComponents() {
  // Each engine module adds its registration call here.
  TypeRegistry::Get().Add<Rigidbody2D>("Rigidbody2D");
  TypeRegistry::Get().Add<BoxCollider2D>("BoxCollider2D");
  RegisterUiComponents();
  RegisterAnimationComponents();
  RegisterRenderComponents();
  RegisterAudioComponents();
}

void InstallEngineSubsystems(World& world) {
  // Each engine module adds its subsystem here.
  world.AddSubsystem(std::make_unique<PackagePump>());
  world.AddSubsystem(std::make_unique<PhysicsWorld2D>(world));
  InstallUi(world);
  world.AddSubsystem(std::make_unique<AnimationSystem>());
  world.AddSubsystem(std::make_unique<AudioSystem>());
  world.AddSubsystem(std::make_unique<RenderSystem>());
}

}  // namespace bh
