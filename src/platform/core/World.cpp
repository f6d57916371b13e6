// The frame loop. Update lists are flat vectors in hierarchy order, rebuilt only when the
// tree changes, so a frame costs one pass per phase. Everything that changes the tree
// mid-phase (destroys, scene loads) is deferred to the end of the frame; objects created
// mid-phase join the lists at the next phase.
#include "platform/core/World.h"

#include <algorithm>
#include <bit>
#include <set>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

namespace bh {

namespace {
// The world that static access such as Time reads. Constructing a world or stepping it makes it
// current, and each world remembers the one it replaced.
World* g_current = nullptr;

template <class Fn>
void Guarded(Component* c, const char* hook, Fn&& fn) {
  // A hook that throws a std::exception is logged with its type, hook name and object path, and
  // the caller's walk goes on with the next component.
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Write(LogLevel::Exception, std::string(c->TypeName()) + "." + hook + " on \"" + c->gameObject().Path() +
                                        "\": " + e.what());
  }
}
// Shared by every world, so a mark left on an object by another world never matches.
std::uint64_t NextMovedGeneration() {
  static std::uint64_t counter = 0;
  return ++counter;
}
}  // namespace

World::World(WorldOptions options)
    : options_(std::move(options)), content_(options_.contentRoot), random_(options_.seed),
      loader_(std::make_unique<SceneLoader>(*this, content_)) {
  movedGeneration_ = NextMovedGeneration();
  previous_ = g_current;
  g_current = this;
}

void World::NoteMoved(GameObject& obj) {
  // A mark equal to the current generation means the object is already noted, so it enters the
  // list once however often it moves.
  if (obj.movedMark_ == movedGeneration_) return;
  obj.movedMark_ = movedGeneration_;
  // After an overflow objects are still marked but no longer listed, until TakeMoved starts over.
  if (movedOverflow_) return;
  if (moved_.size() >= MAX_MOVED_NOTES) {
    movedOverflow_ = true;
    moved_.clear();
    return;
  }
  moved_.emplace_back(&obj);
}

// Hands over the objects noted since the last call. False means there were too many to list: out
// is then empty, and the caller has to assume that anything may have moved.
bool World::TakeMoved(std::vector<Ref<GameObject>>& out) {
  const bool complete = !movedOverflow_;
  out.swap(moved_);
  moved_.clear();
  movedOverflow_ = false;
  // A new generation outdates all marks at once, without a pass over the objects to clear them.
  movedGeneration_ = NextMovedGeneration();
  return complete;
}

World::~World() {
  World* prev = g_current;
  g_current = this;  // components may still reach their world while they are torn down
  // Scenes go in reverse order. The keep-alive scene sits at the front of the list, so its objects
  // outlive those of the other scenes, and the subsystems still exist while the hooks run.
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
    Scene& s = **it;
    while (!s.roots_.empty()) DestroyNow(s.roots_.back().get());
  }
  sequences_.clear();
  scenes_.clear();
  subsystems_.clear();
  // If this world was the current one, the world it replaced takes over; otherwise the current one
  // stays.
  g_current = (prev == this) ? previous_ : prev;
}

World& World::Current() {
  if (!g_current) {
    Log::Error("no world is running");
    std::abort();
  }
  return *g_current;
}
World* World::CurrentOrNull() noexcept { return g_current; }

// ---------------------------------------------------------------- frame loop

void World::Step(float dt) {
  g_current = this;
  stepping_ = true;
  // Written as a negation so that NaN, which fails every comparison, becomes 0 just as a negative
  // time does.
  if (!(dt >= 0.0f)) dt = 0.0f;
  time_.unscaledDeltaTime = dt;
  // A frame of 0.5 s adds 0.5 to the real time but only a third of a second to the game time,
  // which limits the fixed steps below to 17 per frame.
  dt = std::min(dt, TimeState::MAX_DELTA);
  time_.frameDelta = dt;
  time_.deltaTime = dt;
  time_.realtimeSinceStartup += time_.unscaledDeltaTime;
  time_.time += dt;

  // 1. Input was set by the backend; routing subsystems see it first.
  for (auto& s : subsystems_) s->OnInput(*this);

  // 2. Fixed steps catch the physics clock up with the game clock.
  RunStarts();
  // From zero, a frame of 0.05 s runs two steps, to 0.02 and 0.04. The remaining 0.01 carries
  // over, so a second such frame runs three, up to 0.10. The small tolerance keeps rounding from
  // pushing a step that is just due into the next frame.
  while (time_.fixedTime + TimeState::FIXED_DELTA <= time_.time + 1e-9) {
    time_.inFixedStep = true;
    time_.deltaTime = TimeState::FIXED_DELTA;
    RunPhase(&Component::FixedUpdate, Component::EMPTY_FIXED_UPDATE, "FixedUpdate");
    for (auto& s : subsystems_) s->OnFixedStep(*this);
    // Advanced after the hooks, so during a step fixedTime is still the time at which that step
    // begins.
    time_.fixedTime += TimeState::FIXED_DELTA;
    time_.inFixedStep = false;
    time_.deltaTime = dt;
  }

  // 3. Start, then Update.
  RunStarts();
  RunPhase(&Component::Update, Component::EMPTY_UPDATE, "Update");

  // 4. Step sequences and answers of services.
  TickSequences();
  DrainPosted();

  // 5. Animators.
  for (auto& s : subsystems_) s->OnAnimate(*this);

  // 6. LateUpdate; destroys and loads take effect.
  RunPhase(&Component::LateUpdate, Component::EMPTY_LATE_UPDATE, "LateUpdate");
  // Queued destroys run before the loads, so objects already marked are gone when a new scene's
  // Awake hooks run.
  ProcessDestroys();
  ProcessLoads();
  for (auto& s : subsystems_) s->OnEndOfFrame(*this);

  // 7. Render.
  for (auto& s : subsystems_) s->OnRender(*this);
  // From here on frameCount is the number of the coming frame, which is what Post relies on for
  // callbacks posted between frames.
  ++time_.frameCount;
  stepping_ = false;
  retiredLists_.clear();
}

void World::RebuildOrder() {
  // A walk in progress keeps the list it started with; the new order goes into a fresh one.
  if (!order_ || order_.use_count() > 1) order_ = std::make_shared<std::vector<Component*>>();
  std::vector<Component*>& order = *order_;
  order.clear();
  std::vector<GameObject*> stack;
  for (auto& scene : scenes_) {
    // Pushing in reverse makes the stack pop in hierarchy order: an object before its children,
    // and siblings from first to last.
    for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      // Skipping the object here also leaves out its whole subtree, since its children are never
      // pushed.
      if (!g->activeSelf()) continue;
      for (auto& c : g->components_) {
        c->updateOrder_ = static_cast<std::uint32_t>(order.size());
        order.push_back(c.get());
      }
      for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
    }
  }
  orderDirty_ = false;
  startsDue_ = true;
  // Tells RunPhase that its filtered lists were built from an older order.
  ++orderGeneration_;
}

// The returned pointer raises the use count, which makes a rebuild during the walk start a new
// list. It doesn't keep the components alive; within a frame that rests on Destroy queueing its
// work until ProcessDestroys.
std::shared_ptr<const std::vector<Component*>> World::WalkOrder() {
  if (orderDirty_ || !order_) RebuildOrder();
  return order_;
}

void World::RunStarts() {
  // Only a rebuilt order or an enabled component can bring a new Start; otherwise skip the walk.
  if (!startsDue_ && !orderDirty_) return;
  const auto walk = WalkOrder();
  // Has to come after WalkOrder, because a rebuild in there sets the flag, and before the loop, or
  // requests made by a Start would be lost.
  startsDue_ = false;  // what a Start enables or creates sets it again
  for (Component* c : *walk) {
    // A component that is disabled before its first Start keeps started_ false and gets the call
    // once it has been enabled.
    if (c->started_ || !c->enabledSent_ || c->IsDestroyRequested()) continue;
    // Set before the call, so a Start that throws is not repeated and the component still takes
    // part in the later phases.
    c->started_ = true;
    Guarded(c, "Start", [c] { c->Start(); });
  }
}

void World::RunPhase(void (Component::*hook)(), std::uint16_t emptyBit, const char* name) {
  // Components deactivated meanwhile are skipped by their flags; ones added wait for the next phase.
  const auto order = WalkOrder();
  // emptyBit must have exactly one bit set, and its position picks the phase's slot: a value of 4
  // gives slot 2.
  PhaseWalk& phase = phases_[std::countr_zero(emptyBit)];
  if (!phase.list || phase.stale || phase.generation != orderGeneration_) {
    if (!phase.list || phase.list.use_count() > 1) phase.list = std::make_shared<std::vector<Component*>>();
    phase.list->clear();
    // Components whose hook is known to be empty stay out of the list, so later frames spend no
    // call on them.
    for (Component* c : *order)
      if (!(c->emptyHooks_ & emptyBit)) phase.list->push_back(c);
    phase.generation = orderGeneration_;
    phase.stale = false;
  }
  const auto walk = phase.list;  // a refilter meanwhile makes a new list
  for (Component* c : *walk) {
    // Checked again for each component, because the list may be from an earlier frame and a hook
    // earlier in this walk may have disabled this one.
    if (!c->started_ || !c->enabledSent_ || (c->emptyHooks_ & emptyBit)) continue;
    Guarded(c, name, [c, hook] { (c->*hook)(); });
    // If the bit became set during the call, the next run of this phase filters again and drops
    // the component.
    if (c->emptyHooks_ & emptyBit) phase.stale = true;
  }
}

// Wakes a subtree from the top down. Each component gets Awake and then OnEnable before the next
// component is touched. The flags are set ahead of the calls, so a nested Activate from a hook
// repeats nothing.
void World::Activate(GameObject& root) {
  if (!root.world_) return;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // Inactive branches are left unawoken; their Awake comes with a later Activate that finds them
    // active.
    if (!g->activeInHierarchy()) continue;
    // Walks by index and reads the size each time, because a hook may add components to this
    // object and move the vector's storage.
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (!c->awoken_) {
        c->awoken_ = true;
        Guarded(c, "Awake", [c] { c->Awake(); });
      }
      // The object's state is read again since its own Awake may have deactivated it.
      if (c->enabled_ && !c->enabledSent_ && g->activeInHierarchy()) {
        c->enabledSent_ = true;
        Guarded(c, "OnEnable", [c] { c->OnEnable(); });
      }
    }
    // Read after the hooks, so children attached by an Awake on this object are visited too.
    for (std::size_t i = g->children_.size(); i-- > 0;) stack.push_back(g->children_[i].get());
  }
  TreeChanged();
}

// ---------------------------------------------------------------- sequences and posts

void World::AddSequence(Component& owner, Sequence&& s) {
  auto e = std::make_unique<SequenceEntry>(SequenceEntry{Ref<Component>(&owner), std::move(s)});
  // Runs until its first wait at once.
  if (!e->seq.Tick(time_.time)) return;
  sequences_.push_back(std::move(e));
}

void World::StopSequences(const Component& owner) {
  // Entries are only marked here. TickSequences removes them after its loop, so a sequence may
  // stop others, or itself, while the list is being walked.
  for (auto& e : sequences_)
    if (e->owner.get() == &owner) e->stopped = true;
}

void World::StopSequencesOfInactive() {
  for (auto& e : sequences_) {
    Component* c = e->owner.get();
    if (!c || !c->gameObject().activeInHierarchy()) e->stopped = true;
  }
}

void World::TickSequences() {
  const std::size_t n = sequences_.size();  // sequences started now wait for the next frame
  for (std::size_t i = 0; i < n; ++i) {
    // The entry lives on the heap, so this reference stays valid when the running sequence starts
    // another and the vector grows.
    SequenceEntry& e = *sequences_[i];
    if (e.stopped) continue;
    Component* c = e.owner.get();
    // Deactivating the owner ends its sequences for good; they do not resume when it becomes
    // active again.
    if (!c || c->IsDestroyRequested() || !c->gameObject().activeInHierarchy()) {
      e.stopped = true;
      continue;
    }
    if (!e.seq.Tick(time_.time)) e.stopped = true;
  }
  std::erase_if(sequences_, [](const std::unique_ptr<SequenceEntry>& e) { return e->stopped; });
}

void World::Post(std::function<void()> fn, float delaySeconds) {
  // Posted during a frame: the next frame at the earliest; posted between frames: the next one.
  const long long frame = stepping_ ? time_.frameCount + 1 : time_.frameCount;
  // Posted during frame 7 at time 2.0 with a delay of 0.5, a callback is due at 2.5 and not before
  // frame 8. Negative delays count as zero.
  posted_.push_back(Posted{time_.time + std::max(0.0f, delaySeconds), frame, postSeq_++, std::move(fn)});
}

// Takes the batch by value, so callbacks that post again add to posted_ and not to the list being
// run.
void World::RunPosted(std::vector<Posted> batch) {
  std::sort(batch.begin(), batch.end(), [](const Posted& a, const Posted& b) {
    // The sequence number breaks ties, so callbacks due at the same time run in the order they
    // were posted.
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& p : batch) {
    try {
      p.fn();
    } catch (const std::exception& e) {
      Log::Write(LogLevel::Exception, std::string("main-loop callback failed: ") + e.what());
    }
  }
}

void World::DrainPosted() {
  std::vector<Posted> due;
  auto it = std::stable_partition(posted_.begin(), posted_.end(), [&](const Posted& p) {
    // Both tests are needed: a post without delay is due at once by time, and only the frame
    // number holds it back until the next frame.
    return !(p.due <= time_.time + 1e-9 && p.frame <= time_.frameCount);
  });
  std::move(it, posted_.end(), std::back_inserter(due));
  posted_.erase(it, posted_.end());
  RunPosted(std::move(due));
}

// Runs posted callbacks round after round without advancing time, ignoring their delays and frame
// numbers. It gives up when nothing is left to run, and maxRounds ends it when callbacks keep
// posting new ones.
bool World::SettleUntil(const std::function<bool()>& done, int maxRounds) {
  for (int round = 0; round < maxRounds; ++round) {
    if (done()) return true;
    if (posted_.empty()) return false;
    auto batch = std::move(posted_);
    posted_.clear();
    RunPosted(std::move(batch));
  }
  return done();
}

// ---------------------------------------------------------------- objects

GameObject* World::Attach(std::unique_ptr<GameObject> obj, GameObject* parent) {
  GameObject* raw = obj.get();
  GameObject::InvalidatePaths();
  // A parent that belongs to another world is ignored, and the object becomes a root of the active
  // scene. If no scene is active, an "Untitled" one is created to hold it.
  if (parent && parent->world_ == this) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(obj));
    raw->SetSceneRecursive(parent->scene_, this);
  } else {
    if (!active_) {
      scenes_.push_back(std::make_unique<Scene>("Untitled"));
      active_ = scenes_.back().get();
    }
    raw->parent_ = nullptr;
    active_->roots_.push_back(std::move(obj));
    raw->SetSceneRecursive(active_, this);
  }
  TreeChanged();
  return raw;
}

GameObject& World::CreateObject(const std::string& name, GameObject* parent) {
  return *Attach(std::make_unique<GameObject>(name), parent);
}

TemplateRef World::LoadTemplate(const std::string& name) {
  TemplateRef r;
  r.name = name;
  r.tmpl = content_.GetTemplate(name);
  return r;
}

GameObject* World::Instantiate(const TemplateRef& t, const Vec3& position, const Vec3& euler, GameObject* parent) {
  if (!t.tmpl) {
    Log::Error("Instantiate: empty template" + (t.name.empty() ? std::string() : " \"" + t.name + "\""));
    return nullptr;
  }
  return Instantiate(*t.tmpl, position, euler, parent);
}

GameObject* World::Instantiate(const Template& t, const Vec3& position, const Vec3& euler, GameObject* parent) {
  std::unique_ptr<GameObject> tree;
  try {
    // The tree is built detached, so a content error leaves the world unchanged and the caller
    // gets nullptr.
    tree = loader_->BuildTemplate(t);
  } catch (const ContentError& e) {
    Log::Error(std::string("Instantiate failed: ") + e.what());
    return nullptr;
  }
  GameObject* raw = Attach(std::move(tree), parent);
  // The given pose is in world space, so it is set after Attach, when the parent is known, and
  // before Activate, so that Awake and OnEnable already see it.
  raw->transform().SetPosition(position);
  raw->transform().SetEulerAngles(euler);
  Activate(*raw);
  return raw;
}

void World::Destroy(GameObject* obj, float delay) {
  if (!obj) return;
  if (delay > 0.0f) {
    // The object is not marked as requested yet, so an immediate Destroy still works in the
    // meantime; the Ref then yields null when the delay runs out.
    delayed_.push_back(DelayedDestroy{time_.time + delay, Ref<GameObject>(obj)});
    return;
  }
  // Repeated requests in one frame queue the object once.
  if (obj->destroyRequested_) return;
  obj->destroyRequested_ = true;
  destroyQueue_.push_back(Ref<GameObject>(obj));
}

void World::Destroy(Component* c) {
  if (!c || c->destroyRequested_) return;
  c->destroyRequested_ = true;
  componentDestroyQueue_.push_back(Ref<Component>(c));
}

void World::ProcessDestroys() {
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (it->due <= time_.time + 1e-9) {
      if (GameObject* g = it->obj.get()) Destroy(g);
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
  // OnDestroy may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // The queue is emptied before any hook runs, so destroys requested by the hooks collect in the
    // fresh queue for the next round.
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& r : comps)
      if (Component* c = r.get()) DestroyComponentNow(c);
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : objs)
      if (GameObject* g = r.get()) DestroyNow(g);
  }
}

void World::DestroyComponentNow(Component* c) {
  GameObject& g = c->gameObject();
  if (c->enabledSent_) {
    c->enabledSent_ = false;
    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
  }
  // A component that never had Awake gets no OnDestroy either.
  if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
  StopSequences(*c);
  auto& list = g.components_;
  // Looked up after the hooks, since they may have changed the list.
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      list.erase(it);
      break;
    }
  TreeChanged();
}

void World::DestroyNow(GameObject* obj) {
  // Hooks first, for the whole subtree, while everything still exists.
  std::vector<GameObject*> all;
  // Collects the subtree with parents ahead of their children, which is the order both hook passes
  // below follow.
  std::vector<GameObject*> stack{obj};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    all.push_back(g);
    for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
  }
  for (GameObject* g : all)
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      // The disable pass covers the whole subtree before the first OnDestroy, so no component is
      // destroyed while another in the tree still counts as enabled.
      if (c->enabledSent_) {
        c->enabledSent_ = false;
        Guarded(c, "OnDisable", [c] { c->OnDisable(); });
      }
    }
  for (GameObject* g : all)
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
      // Makes a later Destroy of this component return at once.
      c->destroyRequested_ = true;
    }
  for (auto& e : sequences_) {
    Component* c = e->owner.get();
    if (c && std::find(all.begin(), all.end(), &c->gameObject()) != all.end()) e->stopped = true;
  }
  auto& list = obj->parent_ ? obj->parent_->children_ : obj->scene_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == obj) {
      // Ownership is taken out of the list before the object is freed, so its destructors run when
      // the list no longer holds it. Loops that destroy roots until none are left rely on this
      // removal to end.
      std::unique_ptr<GameObject> dead = std::move(*it);
      list.erase(it);
      dead.reset();
      break;
    }
  TreeChanged();
}

void World::DontDestroyOnLoad(GameObject& obj) {
  // Scenes own whole trees, so the root moves even when a child was passed, and everything under
  // it is kept as well.
  GameObject* root = &obj;
  while (root->parent_) root = root->parent_;
  if (root->scene_ == keepAlive_ && keepAlive_) return;
  Scene& keep = KeepAliveScene();
  auto& list = root->scene_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == root) {
      keep.roots_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  root->SetSceneRecursive(&keep, this);
  TreeChanged();
}

Scene& World::KeepAliveScene() {
  if (!keepAlive_) {
    // Placed at the front, so its objects come first in every phase and are torn down last with
    // the world.
    scenes_.insert(scenes_.begin(), std::make_unique<Scene>("DontDestroyOnLoad"));
    keepAlive_ = scenes_.front().get();
  }
  return *keepAlive_;
}

// Visits inactive objects too; callers that want active ones test for it. An object's children are
// read after fn returns, so fn must not free the object it is given.
void World::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  std::vector<GameObject*> stack;
  for (auto& scene : scenes_) {
    for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      fn(*g);
      for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
    }
  }
}

GameObject* World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    // Takes one match per scene; if that one is inactive, the search moves on to the next scene.
    for (auto& s : scenes_)
      if (GameObject* g = s->FindPath(nameOrPath); g && g->activeInHierarchy()) return g;
    return nullptr;
  }
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& g) {
    // The walk has no early exit, so the found test is what keeps the first match in hierarchy
    // order.
    if (!found && g.name() == nameOrPath && g.activeInHierarchy()) found = &g;
  });
  return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& g) {
    if (!found && g.tag() == tag && g.activeInHierarchy()) found = &g;
  });
  return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachObject([&](GameObject& g) {
    if (g.tag() == tag && g.activeInHierarchy()) out.push_back(&g);
  });
  return out;
}

// ---------------------------------------------------------------- scenes

std::vector<Scene*> World::scenes() const {
  std::vector<Scene*> v;
  for (auto& s : scenes_) v.push_back(s.get());
  return v;
}

Scene* World::GetSceneByName(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

bool World::SetActiveScene(Scene* s) {
  for (auto& sc : scenes_)
    if (sc.get() == s && s != keepAlive_) {
      active_ = s;
      return true;
    }
  return false;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& nameOrPath, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  loads_.push_back(PendingLoad{nameOrPath, mode, op, false});
  return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  loads_.push_back(PendingLoad{name, LoadSceneMode::Additive, op, true});
  return op;
}

void World::ProcessLoads() {
  // Loads requested while these run, such as from an Awake, go to the new list and wait for the
  // end of the next frame.
  auto loads = std::move(loads_);
  loads_.clear();
  for (auto& l : loads) {
    if (l.unload) {
      Scene* s = GetSceneByName(l.name);
      if (!s || s == keepAlive_) {
        Log::Error("cannot unload scene \"" + l.name + "\": it is not loaded");
        l.op->Complete("scene not loaded");
        continue;
      }
      UnloadScene(s);
      l.op->Complete();
      continue;
    }
    try {
      LoadScene(l.name, l.mode);
      l.op->Complete();
    } catch (const ContentError& e) {
      Log::Error(std::string("scene load failed: ") + e.what());
      // The operation is completed on failure as well, with the error text, so whoever waits on it
      // does not wait forever.
      l.op->Complete(e.what());
    }
  }
}

void World::UnloadScene(Scene* s) {
  while (!s->roots_.empty()) DestroyNow(s->roots_.back().get());
  s->loaded_ = false;
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
    if (it->get() == s) {
      scenes_.erase(it);
      break;
    }
  if (active_ == s) {
    active_ = nullptr;
    // There is no break, so the last remaining scene apart from the keep-alive one becomes active.
    // With none left active_ stays null, and Attach creates a scene when it needs one.
    for (auto& sc : scenes_)
      if (sc.get() != keepAlive_) active_ = sc.get();
  }
  TreeChanged();
}

Scene& World::LoadSceneNow(const std::string& nameOrPath, LoadSceneMode mode) {
  if (stepping_) {
    // Unloading at once would free the components the frame is walking.
    const std::string msg = "LoadSceneNow(\"" + nameOrPath + "\") inside a frame: use LoadSceneAsync";
    Log::Error(msg);
    throw std::logic_error(msg);
  }
  return LoadScene(nameOrPath, mode);
}

Scene& World::LoadScene(const std::string& nameOrPath, LoadSceneMode mode) {
  // Build everything detached first; a problem anywhere leaves the world as it was.
  SceneLoader::ParsedScene parsed = loader_->LoadScene(content_.ResolveScene(nameOrPath));
  if (mode == LoadSceneMode::Single) {
    std::vector<Scene*> old;
    // Collected first because UnloadScene erases from scenes_, which would break a loop over it.
    for (auto& s : scenes_)
      if (s.get() != keepAlive_) old.push_back(s.get());
    for (Scene* s : old) UnloadScene(s);
  }
  auto scene = std::make_unique<Scene>(parsed.name);
  scene->path_ = parsed.file;
  scene->settings_ = std::move(parsed.settings);
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  for (auto& r : parsed.roots) {
    r->SetSceneRecursive(raw, this);
    raw->roots_.push_back(std::move(r));
  }
  // An additive load leaves the active scene alone unless there is none.
  if (mode == LoadSceneMode::Single || !active_) active_ = raw;
  TreeChanged();
  // A root's Awake may move it to the keep-alive scene (a singleton): walk a copy of the list.
  std::vector<Ref<GameObject>> roots;
  roots.reserve(raw->roots_.size());
  for (auto& r : raw->roots_) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (GameObject* g = r.get()) Activate(*g);
  return *raw;
}

// ---------------------------------------------------------------- Time facade

namespace Time {
// Inside FixedUpdate this gives the fixed step of 0.02, because Step swaps the value around each
// fixed step.
float deltaTime() { return World::Current().time().deltaTime; }
float unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
float fixedDeltaTime() { return TimeState::FIXED_DELTA; }
// A float loses resolution as the clock grows: past 16384 seconds neighbouring values are about
// 0.002 apart. timeAsDouble keeps the full precision.
float time() { return static_cast<float>(World::Current().time().time); }
double timeAsDouble() { return World::Current().time().time; }
long long frameCount() { return World::Current().time().frameCount; }
}  // namespace Time

}  // namespace bh
