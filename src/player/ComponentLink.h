#pragma once
// Reaching components whose types are not part of the program yet (the menu windows, the
// tutorial, some boss parts) by their registered type name, so callers work, and degrade
// with a warning, whether or not those types are built in. Types that exist are used
// directly.
#include <string_view>
#include <nlohmann/json.hpp>
#include "platform/core/fwd.h"

namespace bh::link {

/// The first component of the named type on `g`; nullptr when `g` is null or has none.
[[nodiscard]] Component* On(const GameObject* g, std::string_view type);
/// The first active component of the named type anywhere in the world.
[[nodiscard]] Component* Find(World& world, std::string_view type);
/// A reflected field's value as the dump writes it; null when the component or field is missing.
[[nodiscard]] nlohmann::json Get(const Component* c, std::string_view field);
/// Sets a reflected field; false (and a warning) when that is not possible.
bool Set(Component* c, std::string_view field, const nlohmann::json& value);
/// Calls a named operation; false when the component is missing or has no such operation.
bool Call(Component* c, std::string_view op, const nlohmann::json& arg = nullptr);
/// Calls the operation on the first component of `g` that has it; false when none has.
bool CallOn(const GameObject* g, std::string_view op, const nlohmann::json& arg = nullptr);

}  // namespace bh::link
