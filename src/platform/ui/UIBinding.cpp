/*
 * Runs scene-set operations by name. Link checks a binding's type, operation and target and
 * reports misfits through Fail, while Invoke looks the target and component up anew on each call
 * and answers a missing one with a warning and false. InvokeAll passes a list through Invoke and
 * ignores the results.
 */
#include "platform/ui/UIBinding.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace bh {

bool UIBinding::Invoke(const json& eventValue) const {
  GameObject* g = target.get();
  if (!g || g->IsDestroyRequested()) {
    Log::Warning("UI binding " + component + "." + operation + ": target object is gone");
    return false;
  }
  Component* c = g->GetComponentByName(component);
  if (!c || !c->typeInfo()) {
    Log::Warning("UI binding " + component + "." + operation + ": \"" + g->Path() + "\" has no " + component);
    return false;
  }
  // A bound arg wins over the event's value: arg 3 with event value 1 passes 3, a null arg passes
  // 1.
  return c->typeInfo()->Invoke(*c, operation, arg.is_null() ? eventValue : arg);
}

void UIBinding::Link(const UIBinding& b, const LoadContext& at) {
  const TypeInfo* type = TypeRegistry::Get().Find(b.component);
  if (!type) at.At("component").Fail("unknown component type \"" + b.component + "\"");
  if (!type->FindOperation(b.operation))
    at.At("operation").Fail(b.component + " declares no operation \"" + b.operation + "\"");
  const GameObject* g = b.target.get();
  if (!g) at.At("target").Fail("a binding needs a target object");
  if (!g->GetComponentByName(b.component)) at.At("target").Fail("\"" + g->name() + "\" carries no " + b.component);
}

void InvokeAll(const std::vector<UIBinding>& bindings, const json& eventValue) {
  // Copy: an operation may change the list it was called from.
  std::vector<UIBinding> copy = bindings;
  for (const auto& b : copy) b.Invoke(eventValue);
}

}  // namespace bh
