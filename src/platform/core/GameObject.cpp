/*
 * Keeps the scene tree consistent while nodes are renamed, moved, switched on and off and given
 * components. Ownership runs downward through unique_ptr lists (a scene's roots, then each node's
 * children), while parent, scene and world are plain back pointers that SetParent rewrites.
 * SetActive and SetParent compare activeInHierarchy before and after the change, then either send
 * OnDisable down the subtree through DeliverDisable or hand the node to World::Activate. Paths are
 * cached against one global generation counter, so a change to one node makes the others rebuild
 * theirs on the next read.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <unordered_set>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace bh {

namespace {
// Tags come from a short vocabulary: every object with a tag points at its one copy.
const std::string* InternTag(std::string t) {
  static std::mutex m;
  static std::unordered_set<std::string> tags;  // nodes never move, so the pointers stay valid
  std::lock_guard lock(m);
  // insert gives back the element already there for a known tag, so equal tags share one pointer.
  return &*tags.insert(std::move(t)).first;
}
const std::string* Untagged() {
  static const std::string* const t = InternTag("Untagged");
  return t;
}
}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)), tag_(Untagged()), transform_(*this) {}

void GameObject::SetTag(std::string t) { tag_ = InternTag(std::move(t)); }

// Left to implicit destruction, components_ would go before children_, since members die in
// reverse order of declaration.
GameObject::~GameObject() {
  // Children go first so that their components never see a half-deleted parent.
  children_.clear();
  components_.clear();
}

World& GameObject::world() const {
  assert(world_ && "object is not attached to a world");
  return *world_;
}

void GameObject::SetLayer(int l) {
  if (l < 0 || l > 31) {
    Log::Warning("layer " + std::to_string(l) + " of \"" + name_ + "\" is outside 0..31; kept " + std::to_string(layer_));
    return;
  }
  if (l == layer_) return;
  layer_ = l;
  if (world_) world_->NoteMoved(*this);  // physics refilters it at the next sync
}

bool GameObject::activeInHierarchy() const noexcept {
  for (const GameObject* g = this; g; g = g->parent_)
    if (!g->active_) return false;
  return true;
}

// Runs after the flag or parent has changed and needs a world. Children that are inactive
// themselves are passed over with their subtrees.
void GameObject::DeliverDisable() {
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // By index, because OnDisable may attach a component and so reallocate the vector.
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->enabledSent_) {
        // Cleared before the call, so a nested deactivation from OnDisable does not send it twice.
        c->enabledSent_ = false;
        c->OnDisable();
      }
    }
    // Pushed in reverse so that the first child is popped, and told, first.
    for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it)
      if ((*it)->active_) stack.push_back(it->get());
  }
  world_->StopSequencesOfInactive();
}

void GameObject::SetActive(bool a) {
  if (a == active_) return;
  // Under an inactive parent both readings are false, so only the flag changes and no callback is
  // sent.
  const bool was = activeInHierarchy();
  active_ = a;
  const bool now = activeInHierarchy();
  if (!world_) return;
  world_->OnHierarchyChanged();
  if (was && !now) DeliverDisable();
  else if (!was && now) world_->Activate(*this);
}

GameObject* GameObject::GetChild(int i) const noexcept {
  if (i < 0 || i >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(i)].get();
}

int GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

namespace {
// Any rename or reparent anywhere invalidates every cached path: both are rare next to the
// per-frame reads of paths by the draw list and the logs.
std::uint64_t g_pathGeneration = 1;
}  // namespace

void GameObject::InvalidatePaths() noexcept { ++g_pathGeneration; }

void GameObject::SetName(std::string n) {
  name_ = std::move(n);
  ++g_pathGeneration;
}

const std::string& GameObject::Path() const {
  // The counter starts at 1 and a new object's mark at 0, so the first read builds the path. The
  // recursion refreshes the ancestors' caches on the way.
  if (pathGeneration_ != g_pathGeneration) {
    pathCache_ = parent_ ? parent_->Path() + "/" + name_ : name_;
    pathGeneration_ = g_pathGeneration;
  }
  return pathCache_;
}

GameObject* GameObject::Ancestor(int levels) const noexcept {
  const GameObject* g = this;
  for (int i = 0; i < levels && g; ++i) g = g->parent_;
  return const_cast<GameObject*>(g);
}

void GameObject::SetSceneRecursive(Scene* s, World* w) {
  scene_ = s;
  world_ = w;
  for (auto& c : children_) c->SetSceneRecursive(s, w);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // The walk starts at newParent itself, so parenting an object to itself is refused too.
  for (GameObject* g = newParent; g; g = g->parent_)
    if (g == this) {
      Log::Error("cannot parent \"" + name_ + "\" under its own descendant");
      return;
    }
  // The world pose is read before relinking; afterwards it would be worked out from the new
  // parent.
  const Vec3 pos = transform_.position();
  const Quat rot = transform_.rotation();
  const Vec3 scale = transform_.lossyScale();
  const bool was = activeInHierarchy();

  // Take ownership out of the old place.
  std::unique_ptr<GameObject> self;
  auto& oldList = parent_ ? parent_->children_ : scene_->roots_;
  for (auto it = oldList.begin(); it != oldList.end(); ++it)
    if (it->get() == this) {
      // Moved out before the erase, which would otherwise destroy this object.
      self = std::move(*it);
      oldList.erase(it);
      break;
    }
  if (!self) {
    Log::Error("cannot reparent \"" + name_ + "\": it is not attached");
    return;
  }
  ++g_pathGeneration;
  Scene* newScene = newParent ? newParent->scene_ : scene_;
  World* newWorld = newParent ? newParent->world_ : world_;
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(std::move(self));
  else newScene->roots_.push_back(std::move(self));
  if (newScene != scene_ || newWorld != world_) SetSceneRecursive(newScene, newWorld);

  if (worldPositionStays) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    if (newParent) {
      // World scale 6 under a parent of scale 2 gives local scale 3. An axis where the parent's
      // scale is 0 keeps the world value instead of dividing by zero.
      const Vec3 ps = newParent->transform_.lossyScale();
      transform_.SetLocalScale(Vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                    ps.z != 0 ? scale.z / ps.z : scale.z));
    } else {
      transform_.SetLocalScale(scale);
    }
  } else {
    transform_.SetLocalPosition(transform_.localPosition());  // mark moved
  }
  if (!world_) return;
  world_->OnHierarchyChanged();
  const bool now = activeInHierarchy();
  if (was && !now) DeliverDisable();
  else if (!was && now) world_->Activate(*this);
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> c) {
  c->owner_ = this;
  // Looked up by dynamic type, and before Awake, unless the type is already set.
  if (!c->type_) c->type_ = TypeRegistry::Get().Find(std::type_index(typeid(*c)));
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (world_) {
    world_->OnHierarchyChanged();
    if (activeInHierarchy()) {
      if (!ref.awoken_) {
        ref.awoken_ = true;
        ref.Awake();
      }
      // Activity is asked again because Awake may have switched the object off.
      if (ref.enabled_ && !ref.enabledSent_ && activeInHierarchy()) {
        ref.enabledSent_ = true;
        ref.OnEnable();
      }
    }
  }
  return ref;
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
  for (auto& c : components_)
    if (c->TypeName() == typeName) return c.get();
  return nullptr;
}

}  // namespace bh
