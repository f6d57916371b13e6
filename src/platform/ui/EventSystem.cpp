/*
 * Turns each frame's touches into pointer events on widgets. A press picks its targets by walking
 * the drawn graphics from the top down and then up the parents, and stores them per finger; moves
 * and the release use those stored targets instead of searching for new ones. An open dropdown's
 * list is tested before the graphics. The same sorted list of graphics serves drawing order and
 * hit testing, and its tree walk is cached in the world's event system, if there is one.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <set>

#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace bh {

namespace {

// Nearest object from `g` upwards with a live, enabled component implementing I.
template <class I>
GameObject* FindHandler(GameObject* g) {
  for (; g; g = g->parent())
    for (auto& c : g->components())
      if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return g;
  return nullptr;
}

// Calls fn on every enabled component of `g` implementing I; a handler may destroy or
// disable the others, so each is checked again just before its call.
template <class I, class Fn>
void Deliver(GameObject* g, Fn fn) {
  if (!g || g->IsDestroyRequested()) return;
  std::vector<Ref<Component>> targets;
  for (auto& c : g->components())
    if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
  for (auto& r : targets) {
    Component* c = r.get();
    if (c && !c->IsDestroyRequested() && c->isActiveAndEnabled()) fn(*dynamic_cast<I*>(c));
  }
}

PointerEventData Event(int id, Vec2 pos, Vec2 delta, Vec2 pressPos) {
  PointerEventData e;
  e.pointerId = id;
  e.position = pos;
  e.delta = delta;
  e.pressPosition = pressPos;
  return e;
}

Dropdown* TopmostOpenDropdown(const World& world) {
  Dropdown* top = nullptr;
  int topOrder = 0;
  for (Dropdown* d : world.FindObjectsOfType<Dropdown>()) {
    if (!d->expanded() || !d->isActiveAndEnabled()) continue;
    const auto* canvas = d->gameObject().GetComponentInParent<Canvas>();
    int order = canvas ? canvas->sortingOrder : 0;
    // On equal sorting orders the dropdown found later wins; one without a canvas above it counts
    // as order 0.
    if (!top || order >= topOrder) {
      top = d;
      topOrder = order;
    }
  }
  return top;
}

}  // namespace

namespace {
/// The graphics of `g` and below in hierarchy order, each with the nearest canvas up its
/// chain, whether enabled or not. A stage holds thousands of objects: an inactive object's
/// subtree is skipped whole and the canvas is carried down, not searched for.
template <class Out>
void CollectUnder(GameObject& g, const Canvas* canvas, Out& found) {
  // Testing the object's own flag is enough, because the walk never gets below an inactive parent.
  // Disabled components are still collected, so the cached list stays usable when they are enabled
  // later.
  if (!g.activeSelf()) return;
  if (const auto* own = g.GetComponent<Canvas>()) canvas = own;
  // Graphics without a RectTransform are left out here, which is why RaycastTopmost can use theirs
  // without a null check.
  if (canvas && g.GetComponent<RectTransform>())
    for (Graphic* gr : g.GetComponents<Graphic>()) found.push_back({gr, canvas});
  for (const auto& child : g.children()) CollectUnder(*child, canvas, found);
}
}  // namespace

std::vector<Graphic*> EventSystem::CollectGraphics(const World& world) {
  std::vector<Graphic*> out;
  CollectGraphics(world, out);
  return out;
}

void EventSystem::CollectGraphics(const World& world, std::vector<Graphic*>& out) {
  out.clear();
  std::vector<Candidate> fresh;
  std::vector<std::pair<int, Graphic*>> sortingFresh;
  const EventSystem* kept = world.GetSubsystem<EventSystem>();
  const std::vector<Candidate>* candidates = &fresh;
  // The cached entries are raw pointers, so they are used only while the tree stamp equals the one
  // they were collected under.
  if (kept && kept->candidatesValid_ && kept->candidatesStamp_ == world.treeStamp()) {
    candidates = &kept->candidates_;
  } else {
    // The world is const here, but the cache members are mutable, so the walk can fill them in
    // place. Without an event system the local vector is filled instead and nothing is kept.
    std::vector<Candidate>& into = kept ? kept->candidates_ : fresh;
    into.clear();
    for (const Scene* scene : world.scenes())
      for (const auto& root : scene->roots()) CollectUnder(*root, nullptr, into);
    if (kept) {
      kept->candidatesStamp_ = world.treeStamp();
      kept->candidatesValid_ = true;
    }
    candidates = &into;
  }
  std::vector<std::pair<int, Graphic*>>& found = kept ? kept->sorting_ : sortingFresh;
  found.clear();
  for (const Candidate& c : *candidates)
    if (c.canvas->isActiveAndEnabled() && c.graphic->isActiveAndEnabled()) found.emplace_back(c.canvas->sortingOrder, c.graphic);
  // The sort must be stable to keep hierarchy order within one sorting order: A, B, C with orders
  // 0, 5, 0 become A, C, B.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  out.reserve(found.size());
  for (auto& [order, gr] : found) out.push_back(gr);
}

GameObject* EventSystem::RaycastTopmost(const World& world, Vec2 screen) {
  std::vector<Graphic*> all = CollectGraphics(world);
  // The list is bottom first, so walking it backwards meets the topmost graphic first.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Graphic* g = *it;
    if (!g->raycastTarget) continue;
    if (g->GetComponent<RectTransform>()->ScreenRect().Contains(screen)) return &g->gameObject();
  }
  return nullptr;
}

InputField* EventSystem::FocusedInputField(const World& world) {
  for (InputField* f : world.FindObjectsOfType<InputField>())
    if (f->isFocused()) return f;
  return nullptr;
}

bool EventSystem::TypeText(const World& world, const std::string& typed) {
  InputField* f = FocusedInputField(world);
  if (!f) return false;
  std::size_t from = 0;
  // The index runs one past the end to flush the last run of text. For "ab\bc" this appends "ab",
  // erases the "b", then appends "c", leaving "ac" in an empty field.
  for (std::size_t i = 0; i <= typed.size(); ++i) {
    if (i < typed.size() && typed[i] != '\b') continue;
    if (i > from) f->AppendText(typed.substr(from, i - from));
    if (i < typed.size()) f->Backspace();
    from = i + 1;
  }
  return true;
}

void EventSystem::OnInput(World& world) {
  std::set<int> seen;
  for (const Touch& t : world.input().touches()) {
    seen.insert(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began: Press(world, t.fingerId, t.position); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: Move(t.fingerId, t.position); break;
      case TouchPhase::Ended: Release(world, t.fingerId, t.position, false); break;
      case TouchPhase::Canceled: Release(world, t.fingerId, t.position, true); break;
    }
  }
  // A finger that vanished without a release must not leave its widget pressed.
  std::vector<int> lost;
  for (auto& [id, st] : pointers_)
    if (!seen.count(id)) lost.push_back(id);
  // Released in a second pass, because Release erases from the map that the loop above iterates.
  for (int id : lost) Release(world, id, pointers_[id].lastPosition, true);
}

void EventSystem::Press(World& world, int id, Vec2 pos) {
  // A finger that begins again while still recorded has its old press canceled first, so that
  // widget gets its PointerUp before the state is replaced.
  if (pointers_.count(id)) Release(world, id, pointers_[id].lastPosition, true);
  PointerState st;
  st.pressPosition = st.lastPosition = pos;

  // An open option list takes the press first: a row remembers it, anything else closes it.
  if (Dropdown* open = TopmostOpenDropdown(world)) {
    for (int i = 0; i < static_cast<int>(open->options.size()); ++i)
      if (open->OptionScreenRect(i).Contains(pos)) {
        st.optionOf = open;
        st.optionIndex = i;
        pointers_[id] = st;
        return;
      }
    GameObject* hit = RaycastTopmost(world, pos);
    // A press on the open dropdown itself goes on as a normal press, so its click closes the list;
    // hiding it here would make that click open it again. A press elsewhere is recorded without
    // targets, so it closes the list and its release does nothing.
    if (!hit || FindHandler<IPointerClickHandler>(hit) != &open->gameObject()) {
      open->Hide();
      pointers_[id] = st;
      return;
    }
  }

  GameObject* hit = RaycastTopmost(world, pos);
  GameObject* down = FindHandler<IPointerDownHandler>(hit);
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  // Without a down handler the click handler takes this role, so it gets PointerUp and is what
  // Move compares the drag target with.
  st.press = down ? down : click;
  st.click = click;
  st.drag = FindHandler<IDragHandler>(hit);
  pointers_[id] = st;

  // Every focused field other than the one about to be clicked loses focus, even if the press hits
  // nothing.
  for (InputField* f : world.FindObjectsOfType<InputField>())
    if (f->isFocused() && &f->gameObject() != click) f->DeactivateInputField();

  PointerEventData e = Event(id, pos, {0, 0}, pos);
  Deliver<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

// Sends the drag to the object chosen at the press. Past CLICK_SLOP the click is lost for good,
// even if the finger returns, unless the same object takes press and drag. A press with no drag
// target is held to that limit too: 10 pixels still clicks, 11 does not.
void EventSystem::Move(int id, Vec2 pos) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  PointerState& st = it->second;
  if (pos == st.lastPosition) return;
  Vec2 delta = pos - st.lastPosition;
  st.lastPosition = pos;
  // Dragging something else (a scroll view under a row's button) cancels the click.
  if (st.drag.get() != st.press.get() && glm::length(pos - st.pressPosition) > CLICK_SLOP) st.eligibleForClick = false;
  PointerEventData e = Event(id, pos, delta, st.pressPosition);
  Deliver<IDragHandler>(st.drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Release(World& world, int id, Vec2 pos, bool canceled) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // The last stretch of movement still counts as a drag and towards the slop, even if the finger
  // moved and lifted in one frame.
  Move(id, pos);
  // Looked up again and copied after the drag handlers have run, then erased, so the handlers
  // called below find this finger already gone.
  PointerState st = pointers_[id];
  pointers_.erase(id);

  if (Dropdown* d = st.optionOf.get()) {
    // The release must be over the row that was pressed; sliding to another row chooses nothing
    // and leaves the list open. The list is hidden before SetValue, so listeners see it closed.
    if (!canceled && d->expanded() && d->OptionScreenRect(st.optionIndex).Contains(pos)) {
      d->Hide();
      d->SetValue(st.optionIndex);
    }
    return;
  }
  PointerEventData e = Event(id, pos, {0, 0}, st.pressPosition);
  // Sent for canceled touches too, so that a pressed widget can let go; only the click is
  // withheld.
  Deliver<IPointerUpHandler>(st.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  if (canceled || !st.eligibleForClick || !st.click) return;
  // Hit-tested after PointerUp has run, so whatever its handlers hid or moved already counts. The
  // click needs the release to resolve to the same click handler as the press.
  if (FindHandler<IPointerClickHandler>(RaycastTopmost(world, pos)) != st.click.get()) return;
  Deliver<IPointerClickHandler>(st.click.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

}  // namespace bh
