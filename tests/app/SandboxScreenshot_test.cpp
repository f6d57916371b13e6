// The sandbox as a player sees it: the picture must agree with the run state.
#include <gtest/gtest.h>

#include <map>

#include "app/Snapshot.h"
#include "common/OffscreenView.h"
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

// Steps a stage to an idle moment and then to an aimed one, and at each draws the current draw
// list to an image file and checks it against a snapshot of the world. Frames moves the world on,
// ExpectPlayerWhereTheRunStateSays compares snapshot, draw list and pixels, and the two Shots it
// returns are compared by object path to see the freeze as a change of colour. The world's screen
// and the picture share W and H, so world positions turn into pixels with one formula.
constexpr int W = 540, H = 960;
constexpr const char* PLAYER = "GameManager/player_Tate";

// Searches depth first and gives a pointer into the caller's JSON, so the snapshot must outlive
// the result.
const nlohmann::json* FindObject(const nlohmann::json& objects, const std::string& path) {
  for (const auto& o : objects) {
    if (o.value("path", "") == path) return &o;
    if (o.contains("children"))
      if (auto* hit = FindObject(o["children"], path)) return hit;
  }
  return nullptr;
}
struct Look {
  double r = 0, g = 0, b = 0;
  int pixels = 0;
};
// The box is half open and clipped to the picture. A box wholly outside gives pixels 0 and a zero
// colour, which callers tell apart from black by the count.
Look MeanColour(const test::Picture& pic, int x0, int y0, int x1, int y1) {
  Look m;
  for (int y = std::max(0, y0); y < std::min(pic.height(), y1); ++y)
    for (int x = std::max(0, x0); x < std::min(pic.width(), x1); ++x) {
      const test::Rgba c = pic.At(x, y);
      m.r += c.r;
      m.g += c.g;
      m.b += c.b;
      ++m.pixels;
    }
  if (m.pixels) {
    m.r /= m.pixels;
    m.g /= m.pixels;
    m.b /= m.pixels;
  }
  return m;
}
// The pointer leads into obj, and the first component of that type wins.
const nlohmann::json* FieldsOf(const nlohmann::json& obj, const std::string& type) {
  for (const auto& c : obj["components"])
    if (c.value("type", "") == type) return &c["fields"];
  return nullptr;
}

struct Stage {
  const char* scene;
  int frozenAtLeast;  ///< stage sprites on screen that show the frozen look while the player aims
};

// GoogleTest finds this by argument lookup and names the scene in its messages instead of printing
// the raw bytes of Stage.
void PrintTo(const Stage& s, std::ostream* os) { *os << s.scene; }

class SandboxScreenshot : public test::WorldTest, public ::testing::WithParamInterface<Stage> {
 protected:
  // A skip here returns before view_ is made. GoogleTest then leaves out the test body but still
  // runs TearDown, where resetting the null pointer does nothing.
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
    view_ = std::make_unique<test::OffscreenView>(W, H, world());
  }
  void TearDown() override { view_.reset(); }
  // The phase passed in lasts for the first frame, and later frames of the same call see the
  // finger as Stationary. A call without touches sets an empty list on each frame.
  void Frames(int n, std::vector<Touch> touches = {}) {
    for (int i = 0; i < n; ++i) {
      world().input().SetFrameTouches(touches);
      world().Step(1.0f / 60.0f);
      for (auto& t : touches) t.phase = TouchPhase::Stationary;
    }
  }
  struct Shot {
    std::map<std::string, Look> looks;  ///< every sprite on screen, by object
    int frozen = 0;
  };
  /// Checks the player's sprite is drawn where the snapshot puts the player; returns what
  /// each sprite looked like and how many were drawn frozen.
  Shot ExpectPlayerWhereTheRunStateSays(const std::string& name) {
    Shot shot;
    // Kept as a local because player points into it.
    const nlohmann::json snap = SnapshotWorld(world());
    const nlohmann::json* player = nullptr;
    for (const auto& s : snap["scenes"])
      if (!player) player = FindObject(s["objects"], PLAYER);
    // ASSERT macros need a function returning void, so a failure is added by hand and the empty
    // shot goes back.
    if (!player) {
      ADD_FAILURE() << "no player in the snapshot";
      return shot;
    }
    const float px = (*player)["position"][0].get<float>(), py = (*player)["position"][1].get<float>();

    const DrawList& list = world().GetSubsystem<RenderSystem>()->CurrentDrawList(world());
    const DrawItem* sprite = nullptr;
    for (const auto& i : list.items)
      if (i.objectPath() == PLAYER && i.kind == DrawKind::Sprite) sprite = &i;
    if (!sprite) {
      ADD_FAILURE() << "the player draws no sprite";
      return shot;
    }
    EXPECT_NEAR(sprite->position.x, px, 1e-4f);
    EXPECT_NEAR(sprite->position.y, py, 1e-4f);

    const CameraView cam = SdlRenderBackend::EffectiveCamera(list);
    // The picture's height covers twice orthographicSize: with a size of 5, 960 / 10 gives 96
    // pixels per unit.
    const float ppu = H / (2.0f * cam.orthographicSize);
    const float sx = (sprite->bounds.center.x - cam.position.x) * ppu + W * 0.5f;
    // World y grows upwards and picture y downwards, hence the subtraction. At 96 pixels per unit,
    // a centre one unit above the camera lands on row 480 - 96 = 384.
    const float sy = H * 0.5f - (sprite->bounds.center.y - cam.position.y) * ppu;

    const std::string file = (data_.path() / name).string();
    view_->Shot(file, list);
    test::Picture pic(file);
    if (!pic.ok()) {
      ADD_FAILURE() << "no picture " << file;
      return shot;
    }
    double cx = 0, cy = 0;
    const int n = pic.Count(0, 0, W, H, [](test::Rgba c) { return test::Near(c, 0x39, 0xc4, 0xff); }, &cx, &cy);
    EXPECT_GT(n, 30) << name;
    // The tolerance is a quarter of the sprite's own size: one unit wide at 96 pixels per unit may
    // be off by 24 pixels.
    EXPECT_NEAR(cx, sx, 0.25 * sprite->size.x * ppu) << name;
    EXPECT_NEAR(cy, sy, 0.25 * sprite->size.y * ppu) << name;
    // Whatever the stage shows in its frozen look is drawn cold, never in its own colours.
    for (const auto& i : list.items) {
      if (i.kind != DrawKind::Sprite || i.objectPath() == PLAYER) continue;
      // The middle of the sprite, where its own art is, not the picture behind its edges.
      const int x0 = static_cast<int>((i.bounds.center.x - 0.3f * i.bounds.size.x - cam.position.x) * ppu + W * 0.5f);
      const int x1 = static_cast<int>((i.bounds.center.x + 0.3f * i.bounds.size.x - cam.position.x) * ppu + W * 0.5f);
      // The sprite's upper edge gives the smaller row, so y0 takes the plus sign and y1 the minus.
      const int y0 = static_cast<int>(H * 0.5f - (i.bounds.center.y + 0.3f * i.bounds.size.y - cam.position.y) * ppu);
      const int y1 = static_cast<int>(H * 0.5f - (i.bounds.center.y - 0.3f * i.bounds.size.y - cam.position.y) * ppu);
      const Look look = MeanColour(pic, x0, y0, x1, y1);
      // Clipping or a tiny sprite can also leave too few pixels for a fair mean. Such sprites
      // enter neither looks nor the frozen count.
      if (look.pixels < 20) continue;  // off screen
      shot.looks[i.objectPath()] = look;
      if (i.material != "stop") continue;
      ++shot.frozen;
      // On the 0 to 255 scale, a mean red of 100 needs a mean blue above 108.
      EXPECT_GT(look.b, look.r + 8) << i.objectPath() << " in " << name;
    }
    return shot;
  }
  /// The aiming knob: the object with the knob's component, wherever the stage puts it.
  GameObject* Knob() {
    GameObject* knob = nullptr;
    world().ForEachObject([&](GameObject& o) {
      if (!knob && o.activeInHierarchy() && o.GetComponentByName("RocketButton")) knob = &o;
    });
    return knob;
  }
  // Read from the snapshot, not from the component. A missing object, component or field counts as
  // not aiming.
  bool Aiming() {
    const nlohmann::json snap = SnapshotWorld(world());
    for (const auto& s : snap["scenes"])
      if (auto* gm = FindObject(s["objects"], "GameManager"))
        if (auto* f = FieldsOf(*gm, "PlayerCondition")) return f->value("isRocketReady", false);
    return false;
  }

  std::unique_ptr<test::OffscreenView> view_;
};

TEST_P(SandboxScreenshot, PlayerIsDrawnWhereTheRunStateSaysAndTheStageFreezesWhileAiming) {
  // With the one frame from SetUp this makes 60, one second of play.
  Frames(59);
  const Shot idle = ExpectPlayerWhereTheRunStateSays("idle.png");
  EXPECT_EQ(idle.frozen, 0);
  EXPECT_FALSE(Aiming());

  // Press the knob and pull it down and to the left: the player aims.
  const Vec2 knob = Knob()->GetComponent<RectTransform>()->ScreenRect().center();
  Frames(1, {Touch{0, TouchPhase::Began, knob, {0, 0}}});
  // The last step, i = 20, ends at (-60, -100) from the knob, the very point held for the next ten
  // frames.
  for (int i = 1; i <= 20; ++i) Frames(1, {Touch{0, TouchPhase::Moved, knob + Vec2(-3.0f * i, -5.0f * i), {0, 0}}});
  Frames(10, {Touch{0, TouchPhase::Stationary, knob + Vec2(-60, -100), {0, 0}}});
  ASSERT_TRUE(Aiming());
  const Shot aiming = ExpectPlayerWhereTheRunStateSays("aiming.png");
  EXPECT_GE(aiming.frozen, GetParam().frozenAtLeast);
  // The freeze shows as a change of colour on the very things that were drawn before it.
  int changed = 0;
  for (const auto& [object, now] : aiming.looks) {
    auto before = idle.looks.find(object);
    // A sprite that was not in the idle shot has no earlier colour to compare.
    if (before == idle.looks.end()) continue;
    const double shift =
        std::abs(now.r - before->second.r) + std::abs(now.g - before->second.g) + std::abs(now.b - before->second.b);
    // The three channel differences are summed: (200, 150, 100) turning into (120, 140, 160)
    // shifts by 80 + 10 + 60 = 150 and counts.
    if (shift > 40) ++changed;
  }
  EXPECT_GE(changed, GetParam().frozenAtLeast);
}

INSTANTIATE_TEST_SUITE_P(Stages, SandboxScreenshot, ::testing::Values(Stage{"sandbox", 6}, Stage{"sandbox-goal", 8}),
                         [](const ::testing::TestParamInfo<Stage>& p) {
                           // GoogleTest does not take the hyphen of "sandbox-goal" in a test name.
                           // Names must also be unique, so a further stage needs its own branch
                           // here.
                           return std::string(p.param.scene) == "sandbox" ? "Sandbox" : "SandboxGoal";
                         });

}  // namespace
}  // namespace bh
