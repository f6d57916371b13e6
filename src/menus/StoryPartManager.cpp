/*
 * Plays a story message by message, typing each text out beside its picture, then loads the stage
 * or returns to the map. ChapterSet runs from Start: it records a cleared stage and decides
 * whether the story after the boss is due. StoryList fills `message` and `steel`, ShowMessage
 * starts a reveal, Skim answers taps, and Transitions ends the story. `isTransitions` decides that
 * ending: true leads to the map, false to the stage load. Reveals share `currentTextIndex`, and a
 * token tells the current one from those it replaced.
 */
#include "menus/StoryPartManager.h"

#include "content/StageBundleLoad.h"
#include "content/StageFetch.h"
#include "content/Utility.h"
#include "menus/MapIconManager.h"
#include "menus/MenuManager.h"
#include "menus/StageStart.h"
#include "menus/StoryList.h"
#include "online/DatabaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/services/TextLocalization.h"
#include "player/MainStatusManager.h"

namespace bh {

void StoryPartManager::Reflect(TypeBuilder<StoryPartManager>& b) {
  b.Field("message", &StoryPartManager::message)
      .Field("steel", &StoryPartManager::steel)
      .Field("messageField", &StoryPartManager::messageField)
      .Field("sp", &StoryPartManager::sp)
      .Field("Brassier", &StoryPartManager::Brassier)
      .Field("steelImage", &StoryPartManager::steelImage)
      .Field("backImage", &StoryPartManager::backImage)
      .Field("touchPanel", &StoryPartManager::touchPanel)
      .Field("messageNum", &StoryPartManager::messageNum)
      .Field("isTransitions", &StoryPartManager::isTransitions)
      .Field("length", &StoryPartManager::length)
      .Field("message_ani", &StoryPartManager::message_ani)
      .Field("skip_ani", &StoryPartManager::skip_ani)
      .Field("load_ani", &StoryPartManager::load_ani)
      .Field("errorWindowAnim", &StoryPartManager::errorWindowAnim)
      .Field("audioSource_BGM", &StoryPartManager::audioSource_BGM)
      .Field("mainBGM", &StoryPartManager::mainBGM)
      .Field("storyBGM", &StoryPartManager::storyBGM)
      .Field("currentTextIndex", &StoryPartManager::currentTextIndex)
      .Operation("StartStory", &StoryPartManager::StartStory)
      .Operation("Transitions", &StoryPartManager::Transitions)
      .Operation("Skim", &StoryPartManager::Skim)
      .Operation("OpenWindow", &StoryPartManager::OpenWindow)
      .Operation("CloseWindow", &StoryPartManager::CloseWindow)
      .Operation("SkipWinOpen", &StoryPartManager::SkipWinOpen)
      .Operation("SkipWinClose", &StoryPartManager::SkipWinClose)
      .Operation("BlackOut", &StoryPartManager::BlackOut)
      .Operation("BlackIn", &StoryPartManager::BlackIn)
      .Operation("StartLoad", &StoryPartManager::StartLoad)
      .Operation("EndLoad", &StoryPartManager::EndLoad)
      .Operation("Drag", &StoryPartManager::Drag)
      .Operation("TargetOn", &StoryPartManager::TargetOn)
      .Operation("EndStory", &StoryPartManager::EndStory)
      .Operation("PlaySound", &StoryPartManager::PlaySound)
      .Operation("CloseStoryError", &StoryPartManager::CloseStoryError);
}

void StoryPartManager::DumpExtra(nlohmann::json& out) const { out["revealing"] = revealing(); }

void StoryPartManager::Awake() {
  sl_ = GetComponent<StoryList>();
  sbl_ = GetComponent<StageBundleLoad>();
}

// The loader is kept once found, so the world is searched only while there is none. Callers must
// handle nullptr, which is logged here.
StageBundleLoad* StoryPartManager::Loader() {
  // The menu's own loader serves when this object carries none.
  if (!sbl_) sbl_ = world().FindObjectOfType<StageBundleLoad>();
  if (!sbl_) Log::Error("no stage loader in the scene");
  return sbl_;
}

void StoryPartManager::Start() {
  // The full-screen picture is laid out for a 16:9 portrait screen; keep it covering others.
  if (SpriteRenderer* b = Brassier.get(); b && Screen::width() > 0) {
    // x is 1 on a 1080 by 1920 screen, which leaves the scale alone. On 1080 by 2400 it is 2.222 *
    // 9 / 16 = 1.25, and the picture is scaled to 0.8 of its size. The width test above keeps the
    // division from meeting zero.
    const float x = (static_cast<float>(Screen::height()) / static_cast<float>(Screen::width())) * 9.0f / 16.0f;
    Transform& t = b->gameObject().transform();
    t.SetLocalScale(t.localScale() / x);
  }
  back_ani_ = steelImage.get() ? steelImage->GetComponent<Animator>() : nullptr;
  SetStoryScreen(false);
  Drag();
  StartSequence(ChapterSet());
}

GameObject* StoryPartManager::StoryWindow() const {
  return message_ani.get() ? &message_ani->gameObject() : nullptr;
}

// Switches the pictures and the story window together; a part the scene does not have is passed
// over.
void StoryPartManager::SetStoryScreen(bool shown) {
  if (GameObject* g = steelImage.get()) g->SetActive(shown);
  if (GameObject* g = backImage.get()) g->SetActive(shown);
  if (GameObject* g = StoryWindow()) g->SetActive(shown);
}

void StoryPartManager::TransStory() {
  if (MenuManager* mm = world().FindObjectOfType<MenuManager>()) mm->TransStory();
  else Log::Warning("no MenuManager to call TransStory");
}

Sequence StoryPartManager::ChapterSet() {
  auto ready = [] {
    return MainStatusManager::Instance && DatabaseManager::Instance && DatabaseManager::Instance->playerData;
  };
  while (!ready()) co_await WaitSeconds(ARRIVAL_POLL_SECONDS);
  // The references are taken only after the wait, when both managers and the player record are
  // present.
  MainStatusManager& ms = *MainStatusManager::Instance;
  PlayerData& pd = *DatabaseManager::Instance->playerData;
  if (ms.isClear && ms.chapter <= LAST_STORY_CHAPTER) {
    const int a = pd.GetChapterProgress(), b = pd.GetStageProgress();
    // Progress is compared as one number, so replaying an old stage cannot lower it. Clearing
    // stage 4 with ms.chapter 3 gives 10 * 2 + 4 = 24; a record of a = 2, b = 3 gives 23 and is
    // raised to "2-4". Stage 10 gives 30 and is written as "3-0", the same value in the next
    // chapter's form.
    if (10 * a + b < 10 * (ms.chapter - 1) + ms.stage) {
      pd.stageProgress = ms.stage < 10 ? std::to_string(ms.chapter - 1) + "-" + std::to_string(ms.stage)
                                       : std::to_string(ms.chapter) + "-0";
      pd.SaveStageProgress();
    }
    if (MapIconManager* mim = world().FindObjectOfType<MapIconManager>()) mim->Wit();
    else Log::Warning("no MapIconManager to call Wit");
  }
  if (ms.stage != 0) {
    if (ms.stage == 10 && ms.isClear && ms.chapter <= LAST_STORY_CHAPTER) {
      // Set before the story starts, so that its end leads to the map and not to a stage load.
      isTransitions = true;
      StartSequence(AfterStoryRoutine());
    } else if (ms.chapter <= LAST_STORY_CHAPTER) {
      isTransitions = false;
      TransStory();
    } else {
      isTransitions = false;
    }
  } else {
    isTransitions = false;
  }
}

void StoryPartManager::StartStory() { StartSequence(StartStoryRoutine()); }

void StoryPartManager::ShowMessage() {
  // One number picks both text and picture. Past the end of either list an empty value is used,
  // which clears what the last message left.
  const auto i = static_cast<std::size_t>(messageNum);
  if (Text* t = messageField.get()) {
    t->SetText(i < message.size() ? message[i] : std::string());
    // Zero, not a negative value: ShownCount takes a negative one as the whole text, and a tap
    // would then skip the message.
    t->visibleCharacters = 0;
  }
  const AssetRef picture = i < steel.size() ? steel[i] : AssetRef{};
  if (Image* s = sp.get()) s->sprite = picture;
  if (SpriteRenderer* b = Brassier.get()) b->sprite = picture;
  StartReveal();
}

Sequence StoryPartManager::StartStoryRoutine() {
  SetStoryScreen(false);
  // SetStoryScreen(false) hid the story window along with the pictures. It is needed again at
  // once, while the pictures stay hidden until the load is over.
  if (GameObject* w = StoryWindow()) w->SetActive(true);
  co_await sl_->Setting();
  if (!sl_->loaded()) co_return;  // the error window is open; its button leaves for the map
  while (message.size() < 2) co_await WaitSeconds(ARRIVAL_POLL_SECONDS);
  PlayMusic(storyBGM);
  OpenWindow();
  messageNum = 0;
  SetStoryScreen(true);
  TargetOn();
  // An earlier story may have stopped in the middle of a text; without this the first reveal would
  // begin at that place.
  currentTextIndex = 0;
  if (Text* t = messageField.get()) t->pageToDisplay = 1;
  BlackIn();
  ShowMessage();
}

// Plays the story after the boss over the map. Unlike the story before a stage, it calls
// TransStory itself, on failure as well as on success, so the player reaches the map either way.
Sequence StoryPartManager::AfterStoryRoutine() {
  SetStoryScreen(false);
  if (GameObject* w = StoryWindow()) w->SetActive(true);
  co_await sl_->AfterSetting();
  if (!sl_->loaded()) {
    // The chapter is recorded already; only the story is lost. The map stands behind the
    // error window.
    isTransitions = false;
    if (MainStatusManager* ms = MainStatusManager::Instance) ms->isClear = false;
    TransStory();
    co_return;
  }
  while (message.size() < 2) co_await WaitSeconds(ARRIVAL_POLL_SECONDS);
  PlayMusic(storyBGM);
  OpenWindow();
  messageNum = 0;
  SetStoryScreen(true);
  TargetOn();
  BlackIn();
  EndLoad();
  ShowMessage();
  // ChapterSet acts on this flag; left true, it would let the next menu start play this story
  // again.
  if (MainStatusManager* ms = MainStatusManager::Instance) ms->isClear = false;
  TransStory();
}

void StoryPartManager::StartReveal() {
  // A new token retires any reveal still running: ShowRoutine compares its own token at each step
  // and leaves when they differ, so no sequence has to be stopped by hand.
  showRoutine_ = ++nextToken_;
  // The counter passes over 0 when it wraps, so a running reveal does not carry that value.
  if (showRoutine_ == 0) showRoutine_ = ++nextToken_;
  StartSequence(ShowRoutine(showRoutine_));
}

int StoryPartManager::ShownCount() const {
  const Text* t = messageField.get();
  if (!t) return 0;
  // A negative limit means no limit, so the whole text counts as shown.
  return t->visibleCharacters < 0 ? t->characterCount() : t->visibleCharacters;
}

// Types the text out one character per delay until the page or the text is complete, then ends. It
// does not turn the page itself; Skim does that on a tap and starts a new reveal.
Sequence StoryPartManager::ShowRoutine(unsigned token) {
  Text* t = messageField.get();
  if (!t) {
    StopReveal();
    co_return;
  }
  const std::string* lang = nullptr;
  if (auto* text = world().services().Get<ITextLocalization>()) lang = &text->CurrentLanguage();
  // Without a localization service the English delay is used.
  const float delay = lang && *lang == "ja" ? JAPANESE_STORY_PRINT_DELAY_TIME : ENGLISH_STORY_PRINT_DELAY_TIME;
  length = t->characterCount();
  // i is the number of characters on show, not the index of the next one. It begins at
  // currentTextIndex, so the reveal of a later page does not retype the earlier ones.
  for (int i = currentTextIndex;; ++i) {
    if (showRoutine_ != token) co_return;  // stopped, or replaced by a newer reveal
    if (i >= length) {
      t->visibleCharacters = length;
      StopReveal();
      currentTextIndex = 0;
      co_return;
    }
    t->visibleCharacters = i;
    const auto& pages = t->pages();
    for (std::size_t k = 0; k < pages.size(); ++k) {
      // A page is complete when the count passes its last index: with characters 0 to 9 it stops
      // at i = 10. If another page follows, the next reveal begins at 11, because 10 would match
      // this page's end again and stop at once.
      if (i != pages[k].lastCharacterIndex + 1) continue;
      if (k + 1 == pages.size()) {
        // On the last page everything is shown, so Skim finds the count at the full length and
        // moves to the next message.
        t->visibleCharacters = length;
        currentTextIndex = 0;
      } else {
        currentTextIndex = i + 1;
      }
      StopReveal();
      co_return;  // the page stays until the next tap
    }
    // A tap may change the text during this wait, which is why the token is tested at the top of
    // the loop before anything is written.
    co_await WaitSeconds(delay);
  }
}

// Answers a tap by how much is on show: a full text moves to the next message, a half-typed page
// is completed, and a completed page gives way to the next one. A tap before the first character
// appears changes nothing.
void StoryPartManager::Skim() {
  Text* t = messageField.get();
  if (!t) return;
  length = t->characterCount();
  const int shown = ShownCount();
  if (shown >= length) {
    // The finished message may have ended on a later page; the next one must begin on its first.
    t->pageToDisplay = 1;
    ++messageNum;
    // Past the last message the story is over: with two messages, the tap that raises messageNum
    // to 2 ends here.
    if (messageNum >= static_cast<int>(message.size())) {
      StopReveal();
      CloseWindow();
      Transitions();
      return;
    }
    ShowMessage();
    return;
  }
  const auto pages = t->pages();
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const int first = pages[k].firstCharacterIndex, last = pages[k].lastCharacterIndex;
    const int now = ShownCount();
    // With pages 0 to 9 and 10 to 19 and 4 characters shown, the first page matches and 10 become
    // visible. The loop then looks at the second page, which needs at least 11, so one tap does
    // not complete both.
    if (now >= first + 1 && now < last + 1) {
      if (k + 1 == pages.size()) {
        t->visibleCharacters = length;
        currentTextIndex = 0;
      } else {
        t->visibleCharacters = last + 1;
        currentTextIndex = last + 1;
      }
      // Without this the running reveal would write its own smaller count on its next step and
      // hide the characters again.
      StopReveal();
    } else if (now == last + 1 && k + 1 < pages.size()) {
      // Displayed pages count from 1 and k from 0, so the page after k is k + 2.
      t->pageToDisplay = static_cast<int>(k) + 2;
      StartReveal();
      return;
    }
  }
}

void StoryPartManager::Transitions() {
  // Stopped before the text is cleared, so that a running reveal does not go on working on the
  // emptied field.
  StopReveal();
  if (Text* t = messageField.get()) t->SetText("");
  if (isTransitions) {
    SkipWinClose();
    CloseWindow();
    EndStory();
    return;
  }
  MainStatusManager* ms = MainStatusManager::Instance;
  if (!ms) {
    Log::Error("no game status to load the stage from");
    return;
  }
  // The stage about to start is not cleared yet; a true left here would let ChapterSet record it
  // as if it were.
  ms->isClear = false;
  StartLoad();
  // Every stage loaded from here was started with a life: one that does not come gives it back.
  if (ms->chapter >= Utility::BONUS_STAGE_CHAPTER_NUM) {
    if (StageBundleLoad* l = Loader())
      l->LoadBounusStage(ms->stage, true, stage_start::LifeBackWhenNotLoaded(*l, StageFetch::BonusSceneName(ms->stage)));
  } else if (ms->chapter > 2) {
    if (StageBundleLoad* l = Loader())
      l->LoadStage(ms->chapter, ms->stage, true,
                   stage_start::LifeBackWhenNotLoaded(*l, StageFetch::ChapterSceneName(ms->chapter, ms->stage)));
  } else {
    // These chapters are scenes of the application and need no stage loader, so LoadSceneByName
    // gives the life back itself.
    StartSequence(LoadSceneByName(StageFetch::ChapterSceneName(ms->chapter, ms->stage)));
  }
}

Sequence StoryPartManager::LoadSceneByName(std::string name) {
  auto op = world().LoadSceneAsync(name, LoadSceneMode::Single);
  co_await WaitFor(op);
  // Only a failed load leaves work to do here: the life, the loading sign and the error window.
  if (!op->error().empty()) {
    // The menu is still here: let the player back to the map.
    Log::Error("Failed to load the stage " + name + ": " + op->error());
    // No stage loader took part, so none is passed to show the message; this object's own error
    // window opens below.
    stage_start::GiveLifeBack(world(), nullptr, name);
    EndLoad();
    if (Animator* a = errorWindowAnim.get()) a->SetBool("Open", true);
  }
}

void StoryPartManager::EndStory() {
  StopReveal();
  BlackIn();
  SetStoryScreen(false);
  Drag();
  // Back to the default, so that the next story leads to a stage again unless ChapterSet says
  // otherwise.
  isTransitions = false;
  BlackOut();
  PlayMusic(mainBGM);
}

// Leaves a failed story for the map. It goes to EndStory directly and not through Transitions,
// which could start the stage load.
void StoryPartManager::CloseStoryError() {
  if (Animator* a = errorWindowAnim.get()) a->SetBool("Open", false);
  SkipWinClose();
  CloseWindow();
  EndLoad();
  EndStory();
}

void StoryPartManager::PlayMusic(const AssetRef& clip) {
  AudioSource* a = audioSource_BGM.get();
  if (!a) return;
  a->clip = clip;
  // A menu without music of its own goes quiet after the story.
  if (clip.empty()) a->Stop();
  else a->Play();
}

// The window, blackout and loading helpers from here on each set one Animator flag and do nothing
// when the component is absent, so a scene may leave those references empty.
void StoryPartManager::OpenWindow() {
  if (Animator* a = message_ani.get()) a->SetBool("Open", true);
}
void StoryPartManager::CloseWindow() {
  if (Animator* a = message_ani.get()) a->SetBool("Open", false);
}
void StoryPartManager::SkipWinOpen() {
  if (Animator* a = skip_ani.get()) a->SetBool("Open", true);
}
void StoryPartManager::SkipWinClose() {
  if (Animator* a = skip_ani.get()) a->SetBool("Open", false);
}
void StoryPartManager::BlackOut() {
  if (back_ani_) back_ani_->SetBool("BlackOut", true);
}
void StoryPartManager::BlackIn() {
  if (back_ani_) back_ani_->SetBool("BlackOut", false);
}
void StoryPartManager::StartLoad() {
  if (Animator* a = load_ani.get()) a->SetBool("Loading", true);
}
void StoryPartManager::EndLoad() {
  if (Animator* a = load_ani.get()) a->SetBool("Loading", false);
}
void StoryPartManager::Drag() {
  // With raycastTarget off the panel no longer catches touches, and they reach what lies behind
  // it; TargetOn takes them back while a story plays.
  if (Image* i = touchPanel.get()) i->raycastTarget = false;
}
void StoryPartManager::TargetOn() {
  if (Image* i = touchPanel.get()) i->raycastTarget = true;
}
void StoryPartManager::PlaySound() {
  if (AudioSource* a = audioSource_BGM.get()) a->Play();
}

}  // namespace bh
