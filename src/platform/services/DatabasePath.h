#pragma once
// Checks and text forms of database addresses.
#include <string>
#include <string_view>

#include "platform/services/JsonDatabase.h"

namespace bh {

/// A non-empty key without ".", "#", "$", "[", "]", "/" or control characters.
[[nodiscard]] bool IsValidDbKey(std::string_view key) noexcept;
/// Every key of the path is valid; logs an error naming `operation` and the bad key when not.
[[nodiscard]] bool CheckDbPath(const DbPath& path, std::string_view operation);
/// "a/b/c" split at "/" (leading and trailing "/" ignored); for literal paths only, never
/// for text that came from a player.
[[nodiscard]] DbPath SplitDbPath(std::string_view text);
[[nodiscard]] std::string DbPathText(const DbPath& path);
/// The address without user name, password or query string ("https://h/db?auth=x" -> "https://h/db").
[[nodiscard]] std::string RedactCredentials(std::string_view url);

}  // namespace bh
