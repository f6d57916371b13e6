#pragma once
// The first stage's teacher: a step counter that walks the player through the knob one
// message at a time, restricting where the knob may launch, locking input during taught
// flights, freezing flights in the air and resuming after a retry from the last save point.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Animator;
class LineRenderer;
class MidPointManager;
class PlayerCondition;
class ResultWindow;
class RocketAction_Tate;
class RocketButton;
class SimpleWindow;
class TateMain;
class Text;

class TutorialManager : public Component {
 public:
  /// Knob angles are unwrapped by this step, not 2π; the target windows are on that scale.
  static constexpr float UNWRAP_STEP = 6.24f;
  static constexpr float AIM_TOLERANCE = 0.08f;  ///< radians either side of a target
  static constexpr float LINE_WIDTH = 0.2f;      ///< world units

  Ref<MidPointManager> firstMid, secoundMid;
  Ref<GameObject> firstGide, secoundGide;
  Ref<GameObject> te;
  Ref<Text> winMessage;
  Ref<SimpleWindow> easyModeIntroductionWindow;
  Ref<Text> easyModeText;
  Ref<GameObject> easyModePanel;
  std::vector<Vec3> positions;
  Vec3 item{2.2f, 30.6f, 0};
  Vec3 enemy{0, 30.0f, 0};
  bool enemyDeath = false;
  Vec3 diff{0, 0, 0};
  float rot = 0.0f;
  float nowr = 0.0f;
  Vec3 chosei{0, 0, 0};
  Ref<RocketButton> rb;
  Ref<ResultWindow> rw;
  Ref<GameObject> player;
  int progress = 0;
  int count = 0;
  float anisp = 1.0f;
  /// Kept across scene loads (a retry reloads the scene), not across runs of the program.
  static Vec3 playerPositionSave;
  static int progressSave;

  void Start() override;
  void Update() override;

  void Click();
  void pointDown();
  void pointUp();
  void GameSet();
  void Hosei();
  void OpenEasyModeIntroductionWindow();
  void CloseEasyModeIntroductionWindow();

  void DumpExtra(nlohmann::json& out) const override;
  static void Reflect(TypeBuilder<TutorialManager>& b);

 private:
  void ShowText(Text* t, std::string key);
  void RefreshTexts();
  void ShowMessage(int k);
  void OpenWindow(int k);
  void CloseWindow();
  void SetWindowParts(bool window, bool parts);
  void Freeze(int k);
  /// Leaves message k up without its backdrop, shows the pull guide, and lets the knob work.
  void HandToKnob(int k, GameObject* guide);
  void SavePosition();
  void AimAt(const Vec3& target);
  void StepRules();
  void ShowGuideLine(const Vec3& target);
  void HideGuideLine();
  void SetAnimSpeed(float s);
  void SetLaunchRefused(bool v);
  void SetButtonRock(bool v);
  void EndTaughtFlight();
  [[nodiscard]] bool InWindow(float lo, float hi) const { return nowr > lo && nowr < hi; }
  [[nodiscard]] bool Airborne() const;
  [[nodiscard]] bool Flying() const;
  [[nodiscard]] Vec3 PlayerPosition() const;

  std::string messageKey_, easyModeKey_;
  bool stickoff_ = false;
  bool launchRefused_ = true;  ///< this step refuses a launch: the knob's release is disarmed
  Vec2 setDirection_{0, 0};
  Ref<GameObject> window_, backdrop_, panel_;
  Ref<Animator> windowAnim_;
  Ref<LineRenderer> line_;
  Ref<PlayerCondition> pc_;
  Ref<TateMain> tate_;
  Ref<RocketAction_Tate> rocket_;
  Ref<Animator> playerAnim_;
};

}  // namespace bh
