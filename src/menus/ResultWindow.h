#pragma once
// The result window after the rank lists: the run's coins and diamonds, the mission stars, the
// video that doubles the diamonds (with its continue window when the video stops), and the
// close button that banks the diamonds and the bonus lives and returns to the menu.
#include "online/SimpleWindow.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

class Animator;
class Image;
class MissionManager;
class PlayerCondition;
class ScoreManager;
class Text;

class ResultWindow : public SimpleWindow {
 public:
  Ref<Text> StageName;
  Ref<Text> priceText;
  Ref<GameObject> rewardButton;  ///< the double-diamond video; hidden once the doubling is granted
  Ref<Text> videoNotice;         ///< says that no video can be shown (may be absent)
  Ref<GameObject> missionStar;
  Ref<Image> star1, star2, star3;
  AssetRef gotStarImage;
  Ref<GameObject> confWindow;
  Ref<PlayerCondition> pc;
  Ref<ScoreManager> scm;
  Ref<MissionManager> mm;
  Ref<SimpleWindow> ani_co;  ///< the continue window
  Ref<Animator> load_ani;    ///< the loading overlay ("Loading")
  static constexpr int LIFE_UP_SCORE = 10000;
  static constexpr float CLOSE_DELAY = 0.5f;

  void Awake() override;
  void Start() override;

  void OpenReWindow();
  /// Banks the run's diamonds and bonus lives once, then loads the menu.
  void CloseReWindow();
  /// The double-diamond video.
  void viewStart();
  void OpenCoWindow();
  void CloseCoWindow();
  void RePlay();
  void StartLoad();
  void EndLoad();

  [[nodiscard]] bool banked() const noexcept { return banked_; }

  static void Reflect(TypeBuilder<ResultWindow>& b);

 private:
  void WritePrice();
  [[nodiscard]] bool NoMissionStars() const;
  Sequence Closing();
  bool banked_ = false;
  bool watching_ = false;
  bool doubled_ = false;
};

}  // namespace bh
