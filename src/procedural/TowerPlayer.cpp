/*
 * Looks up the followed player, searching the world only when neither the given reference nor the
 * cached object serves.
 */
#include "procedural/TowerPlayer.h"

#include "platform/core/World.h"

namespace bh {

GameObject* TowerPlayer::Find(const World& world, const Ref<GameObject>& set) {
  if (GameObject* p = set.get()) return p;
  if (GameObject* p = found_.valid() ? found_.get() : nullptr;
      p && p->activeInHierarchy() && (byName_ ? p->name() == NAME : p->CompareTag(TAG)))
    return p;
  GameObject* p = world.Find(NAME);
  // Records which test, name or tag, the cached object must keep passing.
  byName_ = p != nullptr;
  if (!p) p = world.FindWithTag(TAG);
  found_.Reset(p);
  return p;
}

}  // namespace bh
