#pragma once
// Finding things in the headless runner's dump.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace bh::test {

/// The dump's scene of that name (long-lived singletons sit in a scene of their own).
inline const nlohmann::json& SceneOf(const nlohmann::json& dump, const std::string& name) {
  for (const auto& s : dump["scenes"])
    if (s["name"] == name) return s;
  ADD_FAILURE() << "no scene " << name << " in the dump";
  static const nlohmann::json empty = {{"objects", nlohmann::json::array()}};
  return empty;
}

/// The object at `path` in a dumped scene, or null.
inline const nlohmann::json* ObjectAt(const nlohmann::json& scene, const std::string& path) {
  for (const auto& o : scene["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

}  // namespace bh::test
