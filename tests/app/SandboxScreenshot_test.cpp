// The sandbox as a player sees it: the picture must agree with the run state.
#include <gtest/gtest.h>

#include "app/Snapshot.h"
#include "common/SdlPictures.h"
#include "common/TestWorld.h"
#include "platform/core/GameObject.h"
#include "platform/render/RecordingRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/sdl/SdlTextureCache.h"
#include "platform/ui/RectTransform.h"

namespace bh {
namespace {

constexpr int W = 540, H = 960;
constexpr const char* PLAYER = "GameManager/player_Tate";

const nlohmann::json* FindObject(const nlohmann::json& objects, const std::string& path) {
  for (const auto& o : objects) {
    if (o.value("path", "") == path) return &o;
    if (o.contains("children"))
      if (auto* hit = FindObject(o["children"], path)) return hit;
  }
  return nullptr;
}
const nlohmann::json* FieldsOf(const nlohmann::json& obj, const std::string& type) {
  for (const auto& c : obj["components"])
    if (c.value("type", "") == type) return &c["fields"];
  return nullptr;
}

struct Stage {
  const char* scene;
  bool hasFrozenThings;  ///< stage objects that show the frozen look while the player aims
};

void PrintTo(const Stage& s, std::ostream* os) { *os << s.scene; }

class SandboxScreenshot : public test::WorldTest, public ::testing::WithParamInterface<Stage> {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    test::UseOffscreenVideo();
    MakeWorld(test::GameContent());
    world().SetScreenSize(W, H);
    if (!std::filesystem::exists(test::GameContent() / "scenes" / (std::string(GetParam().scene) + ".json"))) {
      GTEST_SKIP() << GetParam().scene << " is not in this build";
    }
    PrepareDirectSceneRun(world());
    world().LoadSceneNow(GetParam().scene);
    Frames(1);
    if (!world().Find(PLAYER) || !Knob()) {
      GTEST_SKIP() << GetParam().scene << " has no player and knob in this build";
    }
    WindowOptions wo;
    wo.width = W;
    wo.height = H;
    wo.offscreen = true;
    window_ = std::make_unique<SdlWindow>(wo);
    backend_ = std::make_unique<SdlRenderBackend>(*window_, &world());
  }
  void TearDown() override {
    backend_.reset();
    window_.reset();
  }
  void Frames(int n, std::vector<Touch> touches = {}) {
    for (int i = 0; i < n; ++i) {
      world().input().SetFrameTouches(touches);
      world().Step(1.0f / 60.0f);
      for (auto& t : touches) t.phase = TouchPhase::Stationary;
    }
  }
  /// Checks the player's sprite is drawn where the snapshot puts the player; returns how
  /// many things were drawn frozen.
  int ExpectPlayerWhereTheRunStateSays(const std::string& name) {
    const nlohmann::json snap = SnapshotWorld(world());
    const nlohmann::json* player = nullptr;
    for (const auto& s : snap["scenes"])
      if (!player) player = FindObject(s["objects"], PLAYER);
    if (!player) {
      ADD_FAILURE() << "no player in the snapshot";
      return 0;
    }
    const float px = (*player)["position"][0].get<float>(), py = (*player)["position"][1].get<float>();

    const DrawList list = world().GetSubsystem<RenderSystem>()->BuildDrawList(world());
    const DrawItem* sprite = nullptr;
    for (const auto& i : list.items)
      if (i.object == PLAYER && i.kind == DrawKind::Sprite) sprite = &i;
    if (!sprite) {
      ADD_FAILURE() << "the player draws no sprite";
      return 0;
    }
    EXPECT_NEAR(sprite->position.x, px, 1e-4f);
    EXPECT_NEAR(sprite->position.y, py, 1e-4f);

    const CameraView cam = SdlRenderBackend::EffectiveCamera(list);
    const float ppu = H / (2.0f * cam.orthographicSize);
    const float sx = (sprite->bounds.center.x - cam.position.x) * ppu + W * 0.5f;
    const float sy = H * 0.5f - (sprite->bounds.center.y - cam.position.y) * ppu;

    const std::string file = (data_.path() / name).string();
    backend_->RequestScreenshot(file);
    backend_->Present(list);
    test::Picture pic(file);
    if (!pic.ok()) {
      ADD_FAILURE() << "no picture " << file;
      return 0;
    }
    double cx = 0, cy = 0;
    const int n = pic.Count(0, 0, W, H, [](test::Rgba c) { return test::Near(c, 0x39, 0xc4, 0xff); }, &cx, &cy);
    EXPECT_GT(n, 30) << name;
    EXPECT_NEAR(cx, sx, 0.25 * sprite->size.x * ppu) << name;
    EXPECT_NEAR(cy, sy, 0.25 * sprite->size.y * ppu) << name;
    // Whatever the stage shows in its frozen look is drawn cold, never in its own colours.
    int frozen = 0;
    for (const auto& i : list.items) {
      if (i.material != "stop" || i.kind != DrawKind::Sprite) continue;
      ++frozen;
      const test::Rgba c = pic.At(static_cast<int>((i.bounds.center.x - cam.position.x) * ppu + W * 0.5f),
                                  static_cast<int>(H * 0.5f - (i.bounds.center.y - cam.position.y) * ppu));
      EXPECT_GE(c.b, c.r) << i.object << " in " << name;
    }
    return frozen;
  }
  /// The aiming knob: the object with the knob's component, wherever the stage puts it.
  GameObject* Knob() {
    GameObject* knob = nullptr;
    world().ForEachObject([&](GameObject& o) {
      if (!knob && o.activeInHierarchy() && o.GetComponentByName("RocketButton")) knob = &o;
    });
    return knob;
  }
  bool Aiming() {
    const nlohmann::json snap = SnapshotWorld(world());
    for (const auto& s : snap["scenes"])
      if (auto* gm = FindObject(s["objects"], "GameManager"))
        if (auto* f = FieldsOf(*gm, "PlayerCondition")) return f->value("isRocketReady", false);
    return false;
  }

  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<SdlRenderBackend> backend_;
};

TEST_P(SandboxScreenshot, PlayerIsDrawnWhereTheRunStateSaysAndTheStageFreezesWhileAiming) {
  Frames(59);
  EXPECT_EQ(ExpectPlayerWhereTheRunStateSays("idle.png"), 0);
  EXPECT_FALSE(Aiming());

  // Press the knob and pull it down and to the left: the player aims.
  const Vec2 knob = Knob()->GetComponent<RectTransform>()->ScreenRect().center();
  Frames(1, {Touch{0, TouchPhase::Began, knob, {0, 0}}});
  for (int i = 1; i <= 20; ++i) Frames(1, {Touch{0, TouchPhase::Moved, knob + Vec2(-3.0f * i, -5.0f * i), {0, 0}}});
  Frames(10, {Touch{0, TouchPhase::Stationary, knob + Vec2(-60, -100), {0, 0}}});
  ASSERT_TRUE(Aiming());
  const int frozen = ExpectPlayerWhereTheRunStateSays("aiming.png");
  if (GetParam().hasFrozenThings) {
    EXPECT_GT(frozen, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, SandboxScreenshot, ::testing::Values(Stage{"sandbox", false}, Stage{"sandbox-goal", true}),
                         [](const ::testing::TestParamInfo<Stage>& p) {
                           return std::string(p.param.scene) == "sandbox" ? "Sandbox" : "SandboxGoal";
                         });

}  // namespace
}  // namespace bh
