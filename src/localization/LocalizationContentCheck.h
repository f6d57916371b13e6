#pragma once
// Content validation of the text tables: both tables well-formed and complete, and every
// key that the code, a scene or a template uses present in both.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bh {

/// The languages whose tables content/localization must hold.
inline constexpr std::string_view TABLE_LANGUAGES[] = {"ja", "en"};

/// Every problem, one "file: place: message" line each; none for content without a
/// localization folder.
[[nodiscard]] std::vector<std::string> CheckLocalizationContent(const std::filesystem::path& contentRoot);

/// What is wrong with the rich-text tags of a text (a tag closed that is not open, or one
/// left open); nullopt when they are balanced.
[[nodiscard]] std::optional<std::string> CheckRichTextTags(std::string_view text);

/// JSON pointers of object members that occur twice in the same object (a JSON reader
/// keeps only one of them); empty for text that is not JSON.
[[nodiscard]] std::vector<std::string> FindDuplicateMembers(std::string_view jsonText);

}  // namespace bh
