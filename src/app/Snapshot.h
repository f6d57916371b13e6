#pragma once
// The runner's end-of-run picture of a world: every object and every reflected field.
#include <nlohmann/json.hpp>

namespace bh {
class World;
/// Objects of every loaded scene in hierarchy order, with their components' fields.
[[nodiscard]] nlohmann::json SnapshotWorld(const World& world);
}  // namespace bh
