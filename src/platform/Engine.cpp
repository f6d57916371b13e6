#include "platform/Engine.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/core/DeviceOnly.h"
#include "platform/core/LinkPass.h"
#include "platform/core/World.h"
#include "platform/render/GeneratedAssets.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/PackagePump.h"
#include "platform/ui/UiComponents.h"

namespace bh {

namespace {
// Resource paths resolve as the modules that load them do: animation controllers from the
// content folder, sprites and sounds from it or from the generated placeholder art.
std::string UnresolvedAsset(World& world, const std::string& path) {
  if (path.starts_with("animations/"))
    return world.content().FindResource(path, ".json").empty() ? "no animation controller at this content path" : "";
  const bool sprite = path.starts_with("sprites/");
  const std::string ext = sprite ? ".png" : ".wav";
  const auto inContent = world.content().FindResource(path, ext);
  if (!inContent.empty()) return inContent.extension() == ext ? "" : "not a " + ext + " file";
  std::string why;
  if (GeneratedAssets(GeneratedAssets::DefaultRoot()).Locate(path, &why)) return "";
  return (sprite ? "no sprite: " : "no sound clip: ") + why;
}

// A layer an object names must be one the layer plan names (when the content has one).
void CheckLayer(World& world, const GameObject& built, const nlohmann::json& entry, const LoadContext& at) {
  if (!entry.contains("layer")) return;
  const auto* physics = world.GetSubsystem<PhysicsWorld2D>();
  std::error_code ec;
  if (!physics || !std::filesystem::is_regular_file(world.content().root() / LayerPlan::FILE_NAME, ec)) return;
  if (physics->layers().LayerToName(built.layer()).empty())
    at.At("layer").Fail("layer " + std::to_string(built.layer()) + " is not named in content/layers.json");
}
}  // namespace

void RegisterEngineComponents() {
  LinkPass::SetAssetResolver(UnresolvedAsset);
  LinkPass::AddEntryCheck("layer", CheckLayer);
  // Each engine module adds its registration call here.
  TypeRegistry::Get().Add<Rigidbody2D>("Rigidbody2D");
  TypeRegistry::Get().Add<BoxCollider2D>("BoxCollider2D");
  TypeRegistry::Get().Add<DeviceOnly>("DeviceOnly");
  RegisterUiComponents();
  RegisterAnimationComponents();
  RegisterRenderComponents();
  RegisterAudioComponents();
}

void InstallEngineSubsystems(World& world) {
  // Each engine module adds its subsystem here.
  world.AddSubsystem(std::make_unique<PackagePump>());
  world.AddSubsystem(std::make_unique<DeviceSettings>(world));
  world.AddSubsystem(std::make_unique<PhysicsWorld2D>(world));
  InstallUi(world);
  world.AddSubsystem(std::make_unique<AnimationSystem>());
  world.AddSubsystem(std::make_unique<AudioSystem>());
  world.AddSubsystem(std::make_unique<RenderSystem>());
}

}  // namespace bh
