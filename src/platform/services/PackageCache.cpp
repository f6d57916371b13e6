/*
 * Keeps downloaded bytes in files laid out as folder per name, file per version hash. Load, Store
 * and Discard all find their file through PathOf, so the escaping in FolderName decides where
 * everything lies. Changing it would orphan what is already stored.
 */
#include "platform/services/PackageCache.h"

#include "platform/core/Log.h"
#include "platform/services/FileSystem.h"

namespace bh {

namespace fs = std::filesystem;

namespace {
// Longer folder names are shortened with a hash of the whole name (file-name limits).
constexpr std::size_t MAX_FOLDER_NAME = 120;

std::string FolderName(const std::string& name) {
  std::string out;
  static const char* HEX = "0123456789ABCDEF";
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      // Other bytes become a percent sign and two hex digits, so "a/b" turns into the single
      // folder "a%2Fb".
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  // These two names would mean the folder itself or its parent; ".." becomes "%2E.".
  if (out == "." || out == "..") out = "%2E" + out.substr(1);
  // The last 60 characters stay readable and the hash tells apart long names with equal endings.
  if (out.size() > MAX_FOLDER_NAME) out = out.substr(out.size() - MAX_FOLDER_NAME / 2) + "~" + Hash128::Of(name).ToString();
  return out;
}
}  // namespace

std::string PackageCache::NameOf(const std::string& url) {
  std::string rest = url;
  // The query is cut first, so a "://" inside it cannot be mistaken for the scheme.
  if (auto q = rest.find_first_of("?#"); q != std::string::npos) rest.resize(q);
  if (auto s = rest.find("://"); s != std::string::npos) {
    rest = rest.substr(s + 3);
    auto slash = rest.find('/');
    rest = slash == std::string::npos ? std::string() : rest.substr(slash);
  }
  while (rest.starts_with("/")) rest.erase(0, 1);
  return rest;
}

fs::path PackageCache::PathOf(const std::string& name, const Hash128& hash) const {
  return dir_ / FolderName(name) / hash.ToString();
}

std::optional<std::string> PackageCache::Load(const std::string& name, const Hash128& hash) const {
  if (!enabled() || !hash.isValid()) return std::nullopt;
  std::string bytes;
  if (!ReadFile(PathOf(name, hash), bytes)) return std::nullopt;
  return bytes;
}

bool PackageCache::Store(const std::string& name, const Hash128& hash, const std::string& bytes) const {
  if (!enabled() || !hash.isValid()) return false;
  const fs::path file = PathOf(name, hash);
  if (!WriteFileAtomic(file, bytes)) return false;
  std::error_code ec;
  // Older versions go only after the new file is written, so a failed write leaves them usable.
  // Errors in this sweep do not change the result.
  for (auto it = fs::directory_iterator(file.parent_path(), ec); !ec && it != fs::directory_iterator(); ++it)
    if (it->path().filename() != file.filename()) fs::remove(it->path(), ec);
  return true;
}

void PackageCache::Discard(const std::string& name, const Hash128& hash) const {
  if (!enabled()) return;
  std::error_code ec;
  fs::remove(PathOf(name, hash), ec);
}

}  // namespace bh
