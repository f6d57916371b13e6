/*
 * Converts between slash-separated text and lists of keys, and checks those keys. Checking a path
 * applies the single-key check to each key and stops at the first bad one, while splitting drops
 * empty parts without validating the rest.
 */
#include "platform/services/DatabasePath.h"

#include "platform/core/Log.h"

namespace bh {

// The 768 limit counts bytes, not characters; bytes from 0x80 up pass, so UTF-8 text can be a key.
bool IsValidDbKey(std::string_view key) noexcept {
  if (key.empty() || key.size() > 768) return false;
  for (unsigned char c : key) {
    if (c < 0x20 || c == 0x7f) return false;
    switch (c) {
      case '.': case '#': case '$': case '[': case ']': case '/': return false;
      default: break;
    }
  }
  return true;
}

bool CheckDbPath(const DbPath& path, std::string_view operation) {
  for (const auto& k : path) {
    if (IsValidDbKey(k)) continue;
    std::string shown;
    for (unsigned char c : k) shown += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    Log::Error("database " + std::string(operation) + " refused: invalid key \"" + shown + "\" in path");
    return false;
  }
  return true;
}

DbPath SplitDbPath(std::string_view text) {
  DbPath out;
  std::size_t i = 0;
  while (i <= text.size()) {
    std::size_t j = text.find('/', i);
    if (j == std::string_view::npos) j = text.size();
    if (j > i) out.emplace_back(text.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

std::string DbPathText(const DbPath& path) {
  std::string s;
  for (const auto& k : path) s += "/" + k;
  return s.empty() ? "/" : s;
}

std::string RedactCredentials(std::string_view url) {
  std::string s(url);
  // Cut first, so that an "@" or "/" in the query is not taken for part of the host.
  if (auto q = s.find_first_of("?#"); q != std::string::npos) s.erase(q);
  auto scheme = s.find("://");
  std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  auto hostEnd = s.find('/', hostStart);
  auto at = s.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd);
  if (at != std::string::npos && at >= hostStart) s.erase(hostStart, at + 1 - hostStart);
  return s;
}

}  // namespace bh
