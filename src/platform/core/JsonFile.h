#pragma once
// The one way a JSON file is read: bounded in size and in nesting, every failure a
// ContentError naming the file and the place ("file: line L, column C: message").
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace bh {

/// Largest file any reader takes whole (bytes); content, scripts and replays are far smaller.
inline constexpr std::size_t MAX_READ_FILE_BYTES = std::size_t{32} << 20;
/// Deepest nesting of arrays and objects a JSON document may have.
inline constexpr int MAX_JSON_DEPTH = 128;

/// The whole file, at most maxBytes. Directories and devices (/dev/zero) are refused; a pipe
/// is read up to the bound. `name` is the file as messages show it (the path when empty).
/// Throws ContentError.
[[nodiscard]] std::string ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes = MAX_READ_FILE_BYTES,
                                          const std::string& name = "");
/// Parses a document: a syntax error, nesting deeper than MAX_JSON_DEPTH or a number beyond
/// the range of a double is a ContentError on `name` with line and column.
[[nodiscard]] nlohmann::json ParseJsonText(const std::string& text, const std::string& name);
/// ReadBoundedFile + ParseJsonText.
[[nodiscard]] nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& name = "");
/// Whether the bytes are well-formed UTF-8 (what JSON text can hold).
[[nodiscard]] bool IsUtf8(std::string_view s) noexcept;
/// A path as message text: valid UTF-8 kept, other bytes and control characters escaped (\xNN).
[[nodiscard]] std::string PathText(const std::filesystem::path& file);

}  // namespace bh
