// Every template draws its pieces where their bodies are: a sprite that sits beside its solid
// collider shows the character half inside the floor or a ledge floating over its edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/TestWorld.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace bh::test {
namespace {

class TemplateLooks : public WorldTest {};

std::vector<std::string> AllTemplates() {
  std::vector<std::string> names;
  const auto root = GameContent() / "templates";
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".json") {
      std::string n = std::filesystem::relative(e.path(), root).generic_string();
      names.push_back(n.substr(0, n.size() - 5));
    }
  std::sort(names.begin(), names.end());
  return names;
}

void Collect(GameObject& g, std::vector<GameObject*>& out) {
  out.push_back(&g);
  for (int i = 0; i < g.childCount(); ++i) Collect(*g.GetChild(i), out);
}

}  // namespace

TEST_F(TemplateLooks, SpritesCoverTheirSolidColliders) {
  MakeWorld(GameContent());
  constexpr float TOLERANCE = 0.03f;
  int checked = 0;
  for (const std::string& name : AllTemplates()) {
    GameObject* root = world().Instantiate(world().LoadTemplate(name), {0, 0, 0});
    ASSERT_NE(root, nullptr) << name;
    std::vector<GameObject*> objects;
    Collect(*root, objects);
    for (GameObject* g : objects) {
      auto* sprite = g->GetComponent<SpriteRenderer>();
      if (!sprite) continue;
      for (BoxCollider2D* box : g->GetComponents<BoxCollider2D>()) {
        if (box->isTrigger()) continue;
        ++checked;
        const Bounds s = sprite->bounds(), c = box->bounds();
        SCOPED_TRACE(name + " " + g->name());
        // Same horizontal centre and the same foot: the body stands where the picture stands.
        EXPECT_NEAR(s.center.x, c.center.x, TOLERANCE);
        EXPECT_NEAR(s.min().y, c.min().y, TOLERANCE);
        EXPECT_GE(s.size.x + TOLERANCE, c.size.x);
        EXPECT_GE(s.size.y + TOLERANCE, c.size.y);
      }
    }
    world().Destroy(root);
    Step();
  }
  EXPECT_GT(checked, 10);
}

}  // namespace bh::test
