/*
 * Looks up an object by its slash-separated names, trying each root that matches the first name
 * until one holds the rest.
 */
#include "platform/core/Scene.h"

namespace bh {

GameObject* Scene::FindPath(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

}  // namespace bh
