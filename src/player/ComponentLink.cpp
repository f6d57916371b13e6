/*
 * Reaches components through their registered type, field and operation names instead of their C++
 * types. On and Find return a pointer that may be null, and Get, Set and Call accept that null, so
 * lookups can be chained without checks between them.
 */
#include "player/ComponentLink.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bh::link {

Component* On(const GameObject* g, std::string_view type) { return g ? g->GetComponentByName(type) : nullptr; }

Component* Find(World& world, std::string_view type) {
  Component* found = nullptr;
  world.ForEachObject([&](GameObject& g) {
    // The walk goes on after a match, so the !found test keeps the first one. Only the object's
    // active state is checked.
    if (!found && g.activeInHierarchy()) found = g.GetComponentByName(type);
  });
  return found;
}

nlohmann::json Get(const Component* c, std::string_view field) {
  if (!c || !c->typeInfo()) return nullptr;
  const FieldInfo* f = c->typeInfo()->FindField(field);
  return f ? f->dump(static_cast<const void*>(c)) : nlohmann::json(nullptr);
}

bool Set(Component* c, std::string_view field, const nlohmann::json& value) {
  if (!c || !c->typeInfo()) return false;
  const FieldInfo* f = c->typeInfo()->FindField(field);
  if (!f) {
    Log::Warning(std::string(c->TypeName()) + " has no field " + std::string(field));
    return false;
  }
  try {
    LoadContext ctx;
    // The type name stands in for a file name in the load context, as the value comes from code.
    ctx.file = std::string(c->TypeName());
    f->load(static_cast<void*>(c), value, ctx);
  } catch (const std::exception& e) {
    Log::Warning(std::string("cannot set ") + std::string(c->TypeName()) + "." + std::string(field) + ": " + e.what());
    return false;
  }
  return true;
}

bool Call(Component* c, std::string_view op, const nlohmann::json& arg) {
  if (!c || !c->typeInfo() || !c->typeInfo()->FindOperation(op)) return false;
  return c->typeInfo()->Invoke(*c, op, arg);
}

bool CallOn(const GameObject* g, std::string_view op, const nlohmann::json& arg) {
  if (!g) return false;
  // Stops at the first component declaring the operation, even if its Invoke returns false.
  for (const auto& c : g->components())
    if (c->typeInfo() && c->typeInfo()->FindOperation(op)) return c->typeInfo()->Invoke(*c, op, arg);
  return false;
}

}  // namespace bh::link
