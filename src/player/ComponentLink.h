#pragma once
// Reaching components of other subsystems by their registered type name and reflected
// fields, so the player works (and degrades with a warning) whether or not those
// subsystems are built into the program.
#include <optional>
#include <string_view>
#include <nlohmann/json.hpp>
#include "platform/core/fwd.h"

namespace bh::link {

/// The first component of the named type on `g`; nullptr when `g` is null or has none.
[[nodiscard]] Component* On(const GameObject* g, std::string_view type);
/// The first active component of the named type anywhere in the world.
[[nodiscard]] Component* Find(World& world, std::string_view type);
/// A reflected field's value; nullopt when the component or field is missing.
[[nodiscard]] std::optional<nlohmann::json> Get(const Component* c, std::string_view field);
[[nodiscard]] bool GetBool(const Component* c, std::string_view field, bool fallback = false);
[[nodiscard]] float GetFloat(const Component* c, std::string_view field, float fallback = 0.0f);
/// Sets a reflected field; false (and a warning) when that is not possible.
bool Set(Component* c, std::string_view field, const nlohmann::json& value);
/// Calls a named operation; false when the component is missing or has no such operation.
bool Call(Component* c, std::string_view op, const nlohmann::json& arg = nullptr);

}  // namespace bh::link
