#pragma once
// Content check: an enemy template's animation controller must be able to raise
// `EnemyStatus.isDeath`. Nothing in the game logic sets that flag; without it a killed
// enemy keeps acting with no hit points and is never removed.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/fwd.h"

namespace bh {

/// Throws ContentError when the template in `file` (under content/templates/) makes an enemy
/// (a root carrying `EnemyStatus`) whose controller cannot reach, from every state its
/// animator can be in, a state that sets `EnemyStatus.isDeath` once "Death" is set.
void CheckEnemyDeathClip(World& world, const std::filesystem::path& file, const nlohmann::json& doc);

}  // namespace bh
