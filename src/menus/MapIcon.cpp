/*
 * Draws one stage icon from the map's cleared chapter and stage, and passes its own chapter and
 * stage to the start window when clicked. MapIconManager writes `chapter` and `stage` and then
 * calls SetIcon, which settles picture, label and button at once; the stars follow later through
 * database callbacks. Awake looks up the references the icon does not have yet. Without a map
 * above it, SetIcon and Click log a warning and stop.
 */
#include "menus/MapIcon.h"

#include "menus/MapIconManager.h"
#include "menus/MapSelectWindowManager.h"
#include "online/DatabaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Widgets.h"

namespace bh {

void MapIcon::Awake() {
  GameObject* up = gameObject().parent();
  // The first parent is the panel, and two more steps pass its holder and reach the map. A missing
  // ancestor ends the climb early and leaves `mim` unset.
  for (int i = 0; i < 2 && up; ++i) up = up->parent();
  if (!mim && up) mim.Reset(up->GetComponent<MapIconManager>());
  if (!mswm && mim) mswm = mim->mswm;
  if (!image) image.Reset(GetComponent<Image>());
  if (!button) button.Reset(GetComponent<Button>());
  if (!clearText) clearText.Reset(gameObject().GetChild(0));
  if (!EventStage) EventStage.Reset(gameObject().GetChild(1));
}

void MapIcon::ShowStar(int which, bool got) {
  Image* s = which == 1 ? star1.get() : which == 2 ? star2.get() : star3.get();
  if (s) s->sprite = got ? gotStarImage : noStarImage;
}

void MapIcon::SetIcon() {
  const MapIconManager* m = mim.get();
  if (!m) {
    Log::Warning("MapIcon " + gameObject().Path() + ": no map above it");
    return;
  }
  const int a = m->clearCapter, b = m->clearStage;
  const bool boss = stage == BOSS_STAGE;
  // With clearCapter 2 and clearStage 3, chapters 1 and 2 and stages 3-1 to 3-3 are cleared, 3-4
  // is next and open, and 3-5 onwards is locked.
  int picture;
  bool open = true, cleared = false;
  // Chapters past the next one are never on the slider; their icons stay locked.
  if (chapter <= a || (chapter == a + 1 && stage <= b)) {
    picture = boss ? BOSS_CLEARED : CLEARED;
    cleared = true;
  } else if (chapter == a + 1 && stage == b + 1) {
    picture = boss ? BOSS_NEXT : NEXT;
  } else {
    picture = boss ? BOSS_LOCKED : LOCKED;
    open = false;
  }
  // A picture number past the end of `mapSp` leaves the old sprite in place.
  if (Image* i = image.get(); i && picture < static_cast<int>(mapSp.size())) i->sprite = mapSp[picture];
  if (GameObject* c = clearText.get()) c->SetActive(cleared);
  if (Button* bt = button.get()) bt->interactable = open;
  if (GameObject* e = EventStage.get()) e->SetActive(stage == 1 || stage == BOSS_STAGE);
  for (int i = 1; i <= 3; ++i) ShowStar(i, false);
  DatabaseManager* db = DatabaseManager::Instance;
  // Stage 1-1 keeps the three empty stars just set, as its stars are not asked for.
  if ((chapter == 1 && stage == 1) || !db) return;
  // An answer for a stage this icon no longer shows (the panel turned to the chapter that
  // shares it) is dropped.
  const int c = chapter, s = stage;
  const std::string ct = std::to_string(c), st = std::to_string(s);
  // The callbacks hold a Ref, not `this`, and test it when the answer arrives.
  Ref<MapIcon> self(this);
  auto answer = [self, c, s](int which) {
    return [self, c, s, which](bool got) {
      MapIcon* icon = self.get();
      if (got && icon && icon->chapter == c && icon->stage == s) icon->ShowStar(which, true);
    };
  };
  db->GetClearStar1(ct, st, answer(1));
  db->GetClearStar2(ct, st, answer(2));
  db->GetClearStar3(ct, st, answer(3));
}

void MapIcon::Click() {
  MapIconManager* m = mim.get();
  MapSelectWindowManager* w = mswm.get();
  if (!m || !w) {
    Log::Warning("MapIcon " + gameObject().Path() + ": no start window to open");
    return;
  }
  if (!m->gameObject().activeSelf()) m->gameObject().SetActive(true);
  // SetUp builds the window's text from these two fields, so they are set before it runs.
  w->chapter = chapter;
  w->stage = stage;
  w->SetUp();
  w->OpenWindow();
}

void MapIcon::Reflect(TypeBuilder<MapIcon>& b) {
  b.Field("chapter", &MapIcon::chapter)
      .Field("stage", &MapIcon::stage)
      .Field("mim", &MapIcon::mim)
      .Field("mswm", &MapIcon::mswm)
      .Field("image", &MapIcon::image)
      .Field("clearText", &MapIcon::clearText)
      .Field("EventStage", &MapIcon::EventStage)
      .Field("button", &MapIcon::button)
      .Field("mapSp", &MapIcon::mapSp)
      .Field("gotStarImage", &MapIcon::gotStarImage)
      .Field("noStarImage", &MapIcon::noStarImage)
      .Field("star1", &MapIcon::star1)
      .Field("star2", &MapIcon::star2)
      .Field("star3", &MapIcon::star3)
      .Operation("SetIcon", &MapIcon::SetIcon)
      .Operation("Click", &MapIcon::Click);
}

}  // namespace bh
