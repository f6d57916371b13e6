/*
 * Turns a world into JSON: the time, seed and screen first, then each scene with a flat list of
 * its objects. Objects are visited depth first with an explicit stack, and inactive ones are
 * included with their flags.
 */
#include "app/Snapshot.h"

#include "platform/core/Component.h"
#include "platform/core/DeviceOnly.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace bh {

nlohmann::json SnapshotWorld(const World& world) {
  json out;
  out["frame"] = world.time().frameCount;
  out["time"] = world.time().time;
  out["seed"] = world.options().seed;
  out["screen"] = json::array({world.screenWidth(), world.screenHeight()});
  json scenes = json::array();
  for (Scene* s : world.scenes()) {
    json js;
    js["name"] = s->name();
    js["active"] = s == world.activeScene();
    json objects = json::array();
    std::vector<GameObject*> stack;
    // Pushed in reverse because the stack pops the last one first. With roots A (children A1, A2)
    // and B, the output order is A, A1, A2, B.
    for (auto it = s->roots().rbegin(); it != s->roots().rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      // Skipping before the children are pushed leaves out the whole subtree, not just this
      // object.
      if (g->GetComponent<DeviceOnly>()) continue;
      json o;
      o["path"] = g->Path();
      o["name"] = g->name();
      o["tag"] = g->tag();
      o["layer"] = g->layer();
      o["active"] = g->activeSelf();
      o["activeInHierarchy"] = g->activeInHierarchy();
      Vec3 p = g->transform().position(), r = g->transform().eulerAngles();
      o["position"] = DumpValue(p);
      o["rotation"] = DumpValue(r);
      json comps = json::array();
      for (auto& c : g->components()) {
        json jc;
        jc["type"] = std::string(c->TypeName());
        jc["enabled"] = c->enabled();
        // A component without type info has no "fields" key. DumpExtra runs last and can add to
        // what is already there.
        if (const TypeInfo* t = c->typeInfo()) jc["fields"] = t->DumpFields(*c);
        c->DumpExtra(jc);
        comps.push_back(std::move(jc));
      }
      o["components"] = std::move(comps);
      objects.push_back(std::move(o));
      for (auto it = g->children().rbegin(); it != g->children().rend(); ++it) stack.push_back(it->get());
    }
    js["objects"] = std::move(objects);
    scenes.push_back(std::move(js));
  }
  out["scenes"] = std::move(scenes);
  return out;
}

}  // namespace bh
