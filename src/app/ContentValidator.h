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

/// Adds a check for files under content/<folder>/ (e.g. "animations"); a folder may have several.
/// Template files get theirs after the template itself has been built.
void RegisterContentCheck(const std::string& folder, ContentCheck check);

/// A check across the whole content folder (e.g. keys used in one file and defined in
/// another); returns its problems as "file: place: message" lines. Runs after the file checks.
using ContentPass = std::function<std::vector<std::string>(const std::filesystem::path& root)>;
void RegisterContentPass(const std::string& name, ContentPass pass);

/// Every problem found, one "file: place: message" line each.
std::vector<std::string> ValidateContent(const std::filesystem::path& root);

}  // namespace bh
