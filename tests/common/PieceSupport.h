#pragma once
// What the tests that walk many stage pieces share: the templates of content folders, a
// floor to stand them on, and a count of every object (nothing fired, nothing removed).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"

namespace bh::test {

/// Every template under content/templates/<folder>/ for each folder, by name, sorted.
inline std::vector<std::string> TemplatesIn(const std::vector<std::string>& folders) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  const fs::path root = GameContent() / "templates";
  for (const std::string& folder : folders)
    for (const auto& f : fs::recursive_directory_iterator(root / folder))
      if (f.path().extension() == ".json") out.push_back(fs::relative(f.path(), root).replace_extension().generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

/// A wide "Ground" box (layer 7) whose top is at y = 0.
inline GameObject& AddFloor(World& world, GameObject* parent) {
  GameObject& floor = world.CreateObject("Floor", parent);
  floor.SetTag("Ground");
  floor.SetLayer(7);
  floor.transform().SetPosition(Vec3(0, -0.5f, 0));
  floor.AddComponent<BoxCollider2D>().SetSize({40, 1});
  return floor;
}

inline int ObjectCount(const World& world) {
  int n = 0;
  world.ForEachObject([&](GameObject&) { ++n; });
  return n;
}

}  // namespace bh::test
