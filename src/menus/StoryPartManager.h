#pragma once
// The story player of the menu and the menu's gate between stages and the map. On arrival
// after a stage it records the progress, plays the after-boss story after a stage 10 and
// otherwise has the menu show the played chapter's map; before stages 1 and 10 it plays the
// chapter's story and then loads the stage (through the stage loader on its object, or the
// menu's). Messages reveal character by character and page
// by page; a tap completes the page, turns it, or goes on to the next message.
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Widgets.h"

namespace bh {

class StoryList;
class StageBundleLoad;

class StoryPartManager : public Component {
 public:
  static constexpr float JAPANESE_STORY_PRINT_DELAY_TIME = 0.02f;  ///< seconds a character
  static constexpr float ENGLISH_STORY_PRINT_DELAY_TIME = 0.01f;
  static constexpr float ARRIVAL_POLL_SECONDS = 0.1f;
  static constexpr int LAST_STORY_CHAPTER = 10;

  std::vector<std::string> message;
  std::vector<AssetRef> steel;  ///< the pictures, message i with picture i
  Ref<Text> messageField;
  Ref<Image> sp;                 ///< the picture in the window
  Ref<SpriteRenderer> Brassier;  ///< the same picture full screen behind the window
  Ref<GameObject> steelImage, backImage;
  Ref<Image> touchPanel;         ///< takes the taps that advance the story
  int messageNum = 0;
  bool isTransitions = false;    ///< the running story is the after-boss story
  int length = 0;                ///< characters of the shown message
  Ref<Animator> message_ani;     ///< the message window ("Open"); its object is the story window
  Ref<Animator> skip_ani;        ///< the skip confirmation ("Open")
  Ref<Animator> load_ani;        ///< the loading overlay ("Loading")
  Ref<Animator> errorWindowAnim; ///< the story load-error window ("Open")
  Ref<AudioSource> audioSource_BGM;
  AssetRef mainBGM, storyBGM;
  int currentTextIndex = 0;      ///< shown count at which the reveal resumes

  void Awake() override;
  void Start() override;

  /// Plays the story before the current stage (1 or 10), then loads the stage.
  void StartStory();
  /// Ends the story: back to the menu after the after-boss story, else loads the stage.
  void Transitions();
  /// A tap on the story.
  void Skim();
  void OpenWindow();
  void CloseWindow();
  void SkipWinOpen();
  void SkipWinClose();
  void BlackOut();
  void BlackIn();
  void StartLoad();
  void EndLoad();
  void Drag();      ///< taps off
  void TargetOn();  ///< taps on
  void EndStory();
  void PlaySound();
  /// The error window's button: closes it and leaves the story screen for the map.
  void CloseStoryError();

  /// A reveal is running.
  [[nodiscard]] bool revealing() const noexcept { return showRoutine_ != 0; }

  void DumpExtra(nlohmann::json& out) const override;
  static void Reflect(TypeBuilder<StoryPartManager>& b);

 private:
  Sequence ChapterSet();
  Sequence StartStoryRoutine();
  Sequence AfterStoryRoutine();
  Sequence ShowRoutine(unsigned token);
  /// Message `messageNum` with its picture, revealed from currentTextIndex.
  void ShowMessage();
  void StartReveal();
  void StopReveal() noexcept { showRoutine_ = 0; }
  void PlayMusic(const AssetRef& clip);
  void SetStoryScreen(bool shown);
  /// The menu shows the played chapter's map.
  void TransStory();
  /// This object's stage loader, else the scene's; nullptr (logged) when there is none.
  StageBundleLoad* Loader();
  [[nodiscard]] int ShownCount() const;
  [[nodiscard]] GameObject* StoryWindow() const;
  Sequence LoadSceneByName(std::string name);

  StoryList* sl_ = nullptr;
  StageBundleLoad* sbl_ = nullptr;
  Animator* back_ani_ = nullptr;  ///< the picture's animator ("BlackOut")
  unsigned showRoutine_ = 0;      ///< token of the running reveal; 0 for none
  unsigned nextToken_ = 0;
};

}  // namespace bh
