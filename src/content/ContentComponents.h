#pragma once
// Content delivery's component types, content checks and services.
#include <filesystem>

#include <nlohmann/json.hpp>

namespace bh {
class World;
/// Checks a file under content/packages/ like the application's own content: stage scenes
/// fully built, the configuration object with its CacheConf. Throws ContentError.
void CheckPackageSource(World& world, const std::filesystem::path& file, const nlohmann::json& doc);
void RegisterContentComponents();
/// The storage hosts from the settings (environment, the data directory's storage.json,
/// else the build's own storage tree).
void ApplyStorageSettings(World& world);
}  // namespace bh
