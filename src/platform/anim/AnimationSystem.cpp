/*
 * Loads animator controllers through a cache shared by path and moves the animators on each frame.
 * A failed load throws before anything is cached, so a later request reads the file again.
 */
#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/core/ContentError.h"
#include "platform/core/JsonFile.h"
#include "platform/core/World.h"

namespace bh {

namespace {
// Gives both spellings of a path one cache entry: "animations/window.json" becomes
// "animations/window", which is returned as it is.
std::string Key(const std::string& path) {
  return path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0 ? path.substr(0, path.size() - 5) : path;
}
}  // namespace

std::shared_ptr<const AnimatorController> AnimationSystem::LoadFile(World& world, const std::string& path) {
  const auto file = world.content().FindResource(path, ".json");
  if (file.empty()) throw ContentError(path, "/", "no animation controller at this content path");
  return AnimatorController::Parse(ReadJsonFile(file), world.content().Relative(file));
}

std::shared_ptr<const AnimatorController> AnimationSystem::Load(World& world, const std::string& path) {
  const std::string key = Key(path);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  auto c = LoadFile(world, path);
  cache_.emplace(key, c);
  return c;
}

void AnimationSystem::OnAnimate(World& world) {
  // Advancing one animator can run events that destroy or disable another, so the list is copied
  // as Refs and each is checked just before its turn.
  std::vector<Ref<Animator>> live;
  for (Animator* a : world.ComponentsOf<Animator>()) live.emplace_back(a);
  const float dt = world.time().deltaTime;
  for (auto& r : live)
    if (r.valid() && r->isActiveAndEnabled()) r->Advance(dt);
}

void RegisterAnimationComponents() { TypeRegistry::Get().Add<Animator>("Animator"); }

}  // namespace bh
