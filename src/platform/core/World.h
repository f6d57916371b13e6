#pragma once
// The running game: scenes of objects, the frame loop, time, random, input, services and
// the engine subsystems. One world per run (and per test).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Sequence.h"
#include "platform/core/Services.h"
#include "platform/core/Subsystem.h"
#include "platform/core/Time.h"

namespace bh {

class SceneLoader;

enum class LoadSceneMode { Single, Additive };

struct WorldOptions {
  std::filesystem::path contentRoot = ContentStore::DefaultRoot();
  std::filesystem::path dataDir;  ///< where everything the game writes goes; "" = none
  std::string server;             ///< the game server's address (--server); "" = the other settings decide
  std::uint64_t seed = 1;
  int screenWidth = 1080;
  int screenHeight = 1920;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world the game code is running in (the most recently created one).
  [[nodiscard]] static World& Current();
  [[nodiscard]] static World* CurrentOrNull() noexcept;

  /// One frame of `dt` seconds (capped), in the order of the engine's frame loop.
  void Step(float dt);

  // Scenes.
  /// Loads at the end of this frame; the operation is done once the scene is live.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
  /// Loads at once; throws ContentError (nothing is added when the file has a problem).
  /// Not inside a frame (a component, a sequence, a callback): refused with std::logic_error
  /// there, since the old scene's objects are still being walked; use LoadSceneAsync.
  Scene& LoadSceneNow(const std::string& nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  [[nodiscard]] Scene* GetSceneByName(std::string_view name) const;
  [[nodiscard]] Scene* activeScene() const noexcept { return active_; }
  bool SetActiveScene(Scene* s);
  /// Loaded scenes in load order (the keep-alive scene of DontDestroyOnLoad first, once used).
  [[nodiscard]] std::vector<Scene*> scenes() const;

  // Objects.
  /// A new empty object under `parent`, or a root of the active scene.
  GameObject& CreateObject(const std::string& name, GameObject* parent = nullptr);
  /// Builds the template's tree at a world position and rotation (Euler degrees) under a parent.
  GameObject* Instantiate(const TemplateRef& t, const Vec3& position, const Vec3& euler = {0, 0, 0}, GameObject* parent = nullptr);
  GameObject* Instantiate(const Template& t, const Vec3& position, const Vec3& euler = {0, 0, 0}, GameObject* parent = nullptr);
  /// Template by name; throws ContentError when it does not exist.
  [[nodiscard]] TemplateRef LoadTemplate(const std::string& name);
  /// Removes the object (or component) at the end of this frame, or `delay` game seconds later.
  void Destroy(GameObject* obj, float delay = 0.0f);
  void Destroy(Component* c);
  void DontDestroyOnLoad(GameObject& root);

  /// Active object by name or by "a/b" path; nullptr when none.
  [[nodiscard]] GameObject* Find(std::string_view nameOrPath) const;
  [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;
  [[nodiscard]] std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T> [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const;
  /// FindObjectOfType<T>() for a per-frame caller of a one-of-a-kind component (the stage
  /// clock): the one found is kept in `kept` and the tree searched again only once it is gone
  /// or its object inactive.
  template <class T> [[nodiscard]] T* FindObjectOfType(Ref<T>& kept) const;
  template <class T> [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  /// Calls fn for every object of every loaded scene in hierarchy order.
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;

  // Frame services.
  [[nodiscard]] TimeState& time() noexcept { return time_; }
  [[nodiscard]] const TimeState& time() const noexcept { return time_; }
  [[nodiscard]] RandomSource& random() noexcept { return random_; }
  [[nodiscard]] Input& input() noexcept { return input_; }
  [[nodiscard]] ServiceRegistry& services() noexcept { return services_; }
  [[nodiscard]] ContentStore& content() noexcept { return content_; }
  [[nodiscard]] const WorldOptions& options() const noexcept { return options_; }
  [[nodiscard]] int screenWidth() const noexcept { return options_.screenWidth; }
  [[nodiscard]] int screenHeight() const noexcept { return options_.screenHeight; }
  void SetScreenSize(int w, int h) noexcept { options_.screenWidth = w; options_.screenHeight = h; }

  /// Runs `fn` on the main loop `delaySeconds` of game time from now (0: this or the next
  /// frame, never inside the caller), as the answers of hosted services arrive.
  void Post(std::function<void()> fn, float delaySeconds = 0.0f);
  /// Runs every posted callback that is due; the frame loop calls it after Update.
  void DrainPosted();
  /// Before the first frame: delivers posted callbacks in due order, without advancing time
  /// or frames, until `done` holds or nothing is left (start-up set-up of services).
  bool SettleUntil(const std::function<bool()>& done, int maxRounds = 1000);

  /// Changes whenever an object or a component is added, removed or moved, an object is
  /// (de)activated or a scene is loaded or unloaded: what a walk of the tree found stays
  /// valid while it holds (enabled flags and field values excepted).
  [[nodiscard]] std::uint64_t treeStamp() const noexcept { return treeStamp_; }

  // Engine subsystems.
  template <class T>
  T& AddSubsystem(std::unique_ptr<T> s) {
    T& ref = *s;
    subsystemIndex_[std::type_index(typeid(T))] = s.get();
    subsystems_.push_back(std::move(s));
    return ref;
  }
  template <class T>
  [[nodiscard]] T* GetSubsystem() const {
    auto it = subsystemIndex_.find(std::type_index(typeid(T)));
    return it == subsystemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }

  /// Past this many objects moved between two physics syncs, the next sync walks every body.
  static constexpr std::size_t MAX_MOVED_NOTES = 4096;

 private:
  // Engine internals: the objects, components and engine subsystems below reach them; the
  // game sees only the API above.
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class Camera;
  friend class PhysicsWorld2D;
  friend class RenderSystem;
  friend class AudioSystem;
  friend class AnimationSystem;

  void OnHierarchyChanged() noexcept { TreeChanged(); }
  void TreeChanged() noexcept {
    orderDirty_ = true;
    ++treeStamp_;
  }
  /// Notes an object whose transform or layer changed, so that physics can sync only the
  /// moved subtrees before a query instead of walking every body.
  void NoteMoved(GameObject& obj);
  /// Moves the noted objects into `out` (in the order first noted) and starts a new list.
  /// False when the list grew past MAX_MOVED_NOTES and was dropped: sync everything.
  bool TakeMoved(std::vector<Ref<GameObject>>& out);
  /// True while noted objects wait for the next TakeMoved.
  [[nodiscard]] bool HasMovedNotes() const noexcept { return movedOverflow_ || !moved_.empty(); }
  void AddSequence(Component& owner, Sequence&& s);
  void StopSequences(const Component& owner);
  void StopSequencesOfInactive();
  /// Sends Awake/OnEnable through a tree that just became live.
  void Activate(GameObject& root);
  /// Every component that is a T (active objects only), in update order. Cached until the
  /// tree changes, so systems that serve one kind of component need not walk them all; a
  /// list replaced during a frame stays valid until the frame ends.
  template <class T>
  [[nodiscard]] const std::vector<T*>& ComponentsOf();
  [[nodiscard]] bool isStepping() const noexcept { return stepping_; }

  struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    bool unload = false;
  };
  struct Posted {
    double due;
    long long frame;
    long long seq;
    std::function<void()> fn;
  };
  struct DelayedDestroy {
    double due;
    Ref<GameObject> obj;
  };
  struct SequenceEntry {
    Ref<Component> owner;
    Sequence seq;
    bool stopped = false;
  };

  void RebuildOrder();
  /// The update order to walk; it does not change under the walk (a rebuild makes a new list).
  std::shared_ptr<const std::vector<Component*>> WalkOrder();
  void RunPosted(std::vector<Posted> batch);
  void RunStarts();
  void RunPhase(void (Component::*hook)(), std::uint16_t emptyBit, const char* name);
  void ProcessDestroys();
  void ProcessLoads();
  void DestroyNow(GameObject* obj);
  void DestroyComponentNow(Component* c);
  void TickSequences();
  Scene& LoadScene(const std::string& nameOrPath, LoadSceneMode mode);
  void UnloadScene(Scene* s);
  Scene& KeepAliveScene();
  GameObject* Attach(std::unique_ptr<GameObject> obj, GameObject* parent);

  WorldOptions options_;
  ContentStore content_;
  TimeState time_;
  RandomSource random_;
  Input input_;
  ServiceRegistry services_;
  std::unique_ptr<SceneLoader> loader_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* keepAlive_ = nullptr;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::map<std::type_index, Subsystem*> subsystemIndex_;
  std::shared_ptr<std::vector<Component*>> order_;
  // Per frame hook (Update, LateUpdate, FixedUpdate), the components of the order whose hook
  // is not known to be empty, in order: the phase walks only those. Refiltered when the order
  // changes or a hook turned out empty.
  struct PhaseWalk {
    std::uint64_t generation = ~0ull;
    bool stale = true;
    std::shared_ptr<std::vector<Component*>> list;
  };
  PhaseWalk phases_[3];
  bool orderDirty_ = true;
  std::uint64_t treeStamp_ = 0;
  bool startsDue_ = true;  // a component may be waiting for its Start (set on rebuild and enable)
  std::vector<Ref<GameObject>> moved_;
  std::uint64_t movedGeneration_ = 0;
  bool movedOverflow_ = false;
  std::uint64_t orderGeneration_ = 0;
  struct TypedCache {
    std::uint64_t generation = ~0ull;
    std::shared_ptr<void> list;
    // Whether a component's dynamic type is a T, decided by one cast per type.
    std::unordered_map<const std::type_info*, bool> isA;
  };
  std::map<std::type_index, TypedCache> typed_;
  std::vector<std::shared_ptr<void>> retiredLists_;  // typed lists replaced during this frame
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayed_;
  std::vector<PendingLoad> loads_;
  std::vector<Posted> posted_;
  long long postSeq_ = 0;
  std::vector<std::unique_ptr<SequenceEntry>> sequences_;
  bool stepping_ = false;
  World* previous_ = nullptr;
};

template <class T>
const std::vector<T*>& World::ComponentsOf() {
  if (orderDirty_ || !order_) RebuildOrder();
  TypedCache& c = typed_[std::type_index(typeid(T))];
  if (c.list && c.generation != orderGeneration_ && stepping_) {
    // A caller up the stack may be iterating the old list: it stays alive until the frame ends.
    retiredLists_.push_back(std::move(c.list));
  }
  if (!c.list) c.list = std::make_shared<std::vector<T*>>();
  auto& list = *static_cast<std::vector<T*>*>(c.list.get());
  if (c.generation != orderGeneration_) {
    list.clear();
    for (Component* comp : *order_) {
      auto [it, fresh] = c.isA.try_emplace(&typeid(*comp), false);
      if (fresh) it->second = dynamic_cast<T*>(comp) != nullptr;
      if (it->second) list.push_back(static_cast<T*>(comp));
    }
    c.generation = orderGeneration_;
  }
  return list;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  ForEachObject([&](GameObject& g) {
    if (found || (!includeInactive && !g.activeInHierarchy())) return;
    found = g.GetComponent<T>();
  });
  return found;
}
template <class T>
T* World::FindObjectOfType(Ref<T>& kept) const {
  T* t = kept.get();
  if (!t || t->IsDestroyRequested() || !t->gameObject().activeInHierarchy()) {
    t = FindObjectOfType<T>();
    kept.Reset(t);
  }
  return t;
}
template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  ForEachObject([&](GameObject& g) {
    if (!includeInactive && !g.activeInHierarchy()) return;
    for (T* t : g.GetComponents<T>()) out.push_back(t);
  });
  return out;
}

}  // namespace bh
