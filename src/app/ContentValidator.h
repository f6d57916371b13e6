#pragma once
// brindlehop --validate-content: parses every file under content/ and reports each problem.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bh {

class World;

/// Checks one JSON file of a content folder; throws ContentError on a problem.
using ContentCheck = std::function<void(World& world, const std::filesystem::path& file, const nlohmann::json& doc)>;

/// Registers a check for files under content/<folder>/ (e.g. "animations").
void RegisterContentCheck(const std::string& folder, ContentCheck check);

/// Every problem found, one "file: place: message" line each.
std::vector<std::string> ValidateContent(const std::filesystem::path& root);

}  // namespace bh
