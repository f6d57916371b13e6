#pragma once
// A scene-set call of a component operation from a UI event (a click, a press, a new
// dropdown value): {"target": objectPath, "component": TypeName, "operation": Name, "arg": value}.
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace bh {

/// Any JSON value kept as it stands (the bound argument of an operation).
template <>
struct FieldCodec<json> {
  static void Load(json& v, const json& j, const LoadContext&) { v = j; }
  static json Dump(const json& v) { return v; }
};

struct UIBinding {
  Ref<GameObject> target;
  std::string component;
  std::string operation;
  json arg;  ///< null: the event's own value (dropdown index, scroll position) or none

  static void Reflect(StructBuilder<UIBinding>& b) {
    b.Field("target", &UIBinding::target)
        .Field("component", &UIBinding::component)
        .Field("operation", &UIBinding::operation)
        .Field("arg", &UIBinding::arg);
  }
  /// The link pass's check: the component type declares the operation and the target carries it.
  static void Link(const UIBinding& b, const LoadContext& at);
  /// Calls the operation; logs a warning and returns false when the target is gone or has
  /// no such component or operation.
  bool Invoke(const json& eventValue = nullptr) const;
};

/// Calls every binding in order (each one logs its own failure).
void InvokeAll(const std::vector<UIBinding>& bindings, const json& eventValue = nullptr);

}  // namespace bh
