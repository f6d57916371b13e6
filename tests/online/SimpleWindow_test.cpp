#include "online/SimpleWindow.h"

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "common/TestWorld.h"

namespace bh {
namespace {

class SimpleWindowTest : public test::WorldTest {
 protected:
  SimpleWindow& MakeWindow(const char* name) {
    GameObject& g = world().CreateObject(name);
    auto& a = g.AddComponent<Animator>();
    a.controller.path = "animations/window.json";
    GameObject& p = world().CreateObject(std::string(name) + "Panel");
    p.transform().SetParent(&g.transform());
    auto& w = g.AddComponent<SimpleWindow>();
    w.panel.Reset(&p);
    return w;
  }
};

// The flow between windows closes the one left and opens the next; a window's panel is
// only there while it is open, so a closed window takes no touch.
TEST_F(SimpleWindowTest, GoToClosesTheCurrentAndOpensTheNext) {
  MakeWorld(test::GameContent());
  SimpleWindow& a = MakeWindow("A");
  SimpleWindow& b = MakeWindow("B");
  Step();
  a.OpenWindow();
  EXPECT_TRUE(a.isOpen());
  EXPECT_TRUE(a.GetComponent<Animator>()->GetBool("Open"));
  EXPECT_TRUE(a.panel->activeSelf());
  a.GoTo(&b);
  Step(30);
  EXPECT_FALSE(a.isOpen());
  EXPECT_FALSE(a.GetComponent<Animator>()->GetBool("Open"));
  EXPECT_FALSE(a.panel->activeSelf());
  EXPECT_TRUE(b.isOpen());
  EXPECT_TRUE(b.GetComponent<Animator>()->IsInState("Shown"));
  // Reached by name like every scene binding.
  ASSERT_TRUE(b.typeInfo()->Invoke(b, "CloseWindow"));
  EXPECT_FALSE(b.panel->activeSelf());
}

}  // namespace
}  // namespace bh
