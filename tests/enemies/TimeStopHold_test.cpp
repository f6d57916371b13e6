// The time stop holds every enemy, trap and item, whether it sits in a group two levels
// below the stage root or in a sub-group three levels below: over a second of aiming
// nothing moves, no counter or timer advances and nothing is created.
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "common/PieceSupport.h"
#include "common/StageFixture.h"
#include "enemies/EnemyStatus.h"
#include "enemies/acts/EnemyBom.h"
#include "enemies/acts/EnemyShoot.h"
#include "enemies/shooters/ShooterBullet.h"

namespace bh::test {
namespace {

class TimeStopHoldTest : public EnemyStageTest {
 protected:
  static bool IsEnemyGroup(const GameObject& g) {
    if (g.GetComponent<EnemyStatus>()) return false;
    for (const auto& c : g.children())
      if (c->GetComponent<EnemyStatus>()) return true;
    return false;
  }
  /// Every dumped object under the piece's group, by path, with its fields.
  nlohmann::json PiecesOf(const std::string& groupPath) {
    nlohmann::json out = nlohmann::json::object();
    world().ForEachObject([&](GameObject& g) {
      const std::string path = g.Path();
      if (path.rfind(groupPath + "/", 0) != 0) return;
      nlohmann::json o;
      o["active"] = g.activeSelf();
      o["position"] = DumpValue(g.transform().position());
      o["rotation"] = DumpValue(g.transform().eulerAngles());
      for (auto& c : g.components()) {
        nlohmann::json jc;
        jc["enabled"] = c->enabled();
        if (const TypeInfo* t = c->typeInfo()) jc["fields"] = t->DumpFields(*c);
        c->DumpExtra(jc);
        o[std::string(c->TypeName())].push_back(std::move(jc));
      }
      out[path] = std::move(o);
    });
    return out;
  }
};

TEST_F(TimeStopHoldTest, EveryPieceAtBothDepthsStandsStillWhileThePlayerAims) {
  const std::vector<std::string> names = TemplatesIn({"enemies", "gimmicks", "items"});
  ASSERT_GE(names.size(), 30u);
  AddFloor(world(), gm);
  // The player far away, so that nothing sees or touches it.
  player->transform().SetPosition(Vec3(15, 15, 0));
  GameObject& sub = world().CreateObject("Sub", pieces);
  for (const std::string& name : names) {
    for (GameObject* parent : {pieces, &sub}) {
      const std::string where = parent == pieces ? "two levels below the stage root" : "in a sub-group";
      SCOPED_TRACE(name + ", " + where);
      Ref<GameObject> piece(&Spawn(name, {0, 0, 0}, {0, 0, 0}, parent));
      // A group of enemies (a police squad, a talking pair) is a sub-group itself: its members
      // sit three levels below the stage root only when it is placed in the group.
      if (parent == &sub && IsEnemyGroup(*piece)) {
        world().Destroy(piece.get());
        Step(1);
        continue;
      }
      // Projectiles fly in the air: on the floor they would remove themselves at once.
      if (piece->GetComponent<EnemyShoot>() || piece->GetComponent<EnemyBom>() || piece->GetComponent<ShooterBullet>())
        piece->transform().SetPosition(Vec3(0, 3, 0));
      Step(40);  // running: walking, patrolling, counting, firing
      Aim(true);
      Step(3);   // the first frames of the stop switch looks and shapes
      const int objects = ObjectCount(world());
      const std::string group = parent == pieces ? "GameManager/Enemies" : "GameManager/Enemies/Sub";
      const nlohmann::json before = PiecesOf(group);
      ASSERT_FALSE(before.empty());
      Step(60);
      const nlohmann::json after = PiecesOf(group);
      EXPECT_EQ(ObjectCount(world()), objects) << "something was created or removed";
      if (before != after) ADD_FAILURE() << "changed: " << nlohmann::json::diff(before, after).dump(1);
      Aim(false);
      world().ForEachObject([&](GameObject& g) {
        GameObject* p = g.parent();
        const bool placed = p == pieces || p == &sub;
        const bool loose = !p && g.name() != "GameManager" && g.name() != "MainStatusManager";
        if ((placed && &g != &sub) || loose) world().Destroy(&g);
      });
      Step(1);
    }
  }
}

}  // namespace
}  // namespace bh::test
