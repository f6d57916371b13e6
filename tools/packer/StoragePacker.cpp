// Reproducible archives: entries go in sorted by name, every entry has the same DOS time
// (1980-01-01 00:00), Unix mode 0644 and deflate level 9, and libzip writes no extra
// fields of its own, so the bytes depend on the entry names and contents only.
#include "StoragePacker.h"

#include <zip.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/ContentPackage.h"
#include "platform/services/FileSystem.h"
#include "platform/services/Hash128.h"

namespace bh {

namespace fs = std::filesystem;

namespace {
// Gathers named sets of files, zips each set in memory and writes the zips below the platform
// folder, then writes a table package that lists them. Plan fills the entry maps, PackEntries
// turns a map into bytes, and BuildStorage hashes those bytes and records the result.
// VerifyStorage goes the other way: it reads the table back and recomputes both checksums from the
// files on disk. The table has to come last, since its rows exist only once the other packages are
// packed.
constexpr zip_uint16_t DOS_DATE_1980_01_01 = (0 << 9) | (1 << 5) | 1;
// The upper 16 bits of a zip entry's external attributes hold the Unix mode: octal 0100644, a
// regular file with rw-r--r--, is 0x81A4, so the value is 0x81A40000.
constexpr zip_uint32_t UNIX_MODE_0644 = 0100644u << 16;
constexpr int BONUS_STAGES = 2;
constexpr int FIRST_DOWNLOADED_CHAPTER = 3;
constexpr int LAST_CHAPTER = 10;

struct Planned {
  std::string name;
  std::map<std::string, std::string> entries;
  std::string missing;  ///< why it is skipped when it has no entries
};

// Adds to the map without clearing it, so a second tree read into the same map replaces entries of
// equal name and keeps the rest. A missing directory leaves the map as it was.
bool ReadTree(const fs::path& dir, std::map<std::string, std::string>& out) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return false;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file()) continue;
    std::string bytes;
    if (!ReadFile(it->path(), bytes)) continue;
    // Forward slashes on every platform keep entry names, and so the archive bytes, the same
    // wherever the packer runs.
    out[fs::relative(it->path(), dir).generic_string()] = std::move(bytes);
  }
  return true;
}

// Returns an item for each known package even when nothing was found, so that BuildStorage can
// report the skip: 1 + 8 + 2 + 10 + 1 folders and 2 languages make 24 items.
std::vector<Planned> Plan(const fs::path& content, const fs::path& generated) {
  std::vector<std::string> folders{"prod_cache_conf"};
  for (int c = FIRST_DOWNLOADED_CHAPTER; c <= LAST_CHAPTER; ++c) folders.push_back("stage/stage" + std::to_string(c));
  for (int b = 1; b <= BONUS_STAGES; ++b) folders.push_back("stage/bounus" + std::to_string(b));
  for (int c = 1; c <= LAST_CHAPTER; ++c) folders.push_back("storysprite/chapter" + std::to_string(c));
  folders.push_back("storysprite/tutorial");
  std::vector<Planned> plan;
  for (const auto& name : folders) {
    Planned p{name, {}, "nothing under content/packages/" + name};
    ReadTree(content / "packages" / name, p.entries);
    // Read after the content folder, so a generated picture wins over a content file of the same
    // relative name.
    if (!generated.empty() && name.starts_with("storysprite/")) ReadTree(generated / name, p.entries);
    plan.push_back(std::move(p));
  }
  // The text tables are kept where the localization work keeps them, one file per language.
  for (auto [lang, asset] : {std::pair{"ja", "ja_JP"}, std::pair{"en", "en_US"}}) {
    Planned p{std::string("local_data/") + lang, {}, std::string("no content/localization/") + lang + ".json"};
    std::string bytes;
    if (ReadFile(content / "localization" / (std::string(lang) + ".json"), bytes))
      p.entries[std::string(asset) + ".json"] = std::move(bytes);
    plan.push_back(std::move(p));
  }
  return plan;
}

bool WritePackage(const fs::path& root, const std::string& name, const std::string& bytes, std::string& error) {
  if (!WriteFileAtomic(root / name, bytes)) {
    error = "cannot write " + (root / name).string();
    return false;
  }
  return true;
}
}  // namespace

std::string PackEntries(const std::map<std::string, std::string>& entries, std::string* error) {
  auto fail = [&](zip_t* za, const std::string& why) {
    if (error) *error = why + (za ? std::string(": ") + zip_strerror(za) : std::string());
    if (za) zip_discard(za);
    return std::string();
  };
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &ze);
  zip_error_fini(&ze);
  if (!out) return fail(nullptr, "cannot make an archive buffer");
  // The archive takes over one reference and drops it when closed; this second one keeps the
  // buffer alive to be read back afterwards.
  zip_source_keep(out);
  zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, nullptr);
  if (!za) {
    zip_source_free(out);
    return fail(nullptr, "cannot open an archive");
  }
  for (const auto& [name, bytes] : entries) {  // std::map: sorted by name
    // The final 0 leaves the bytes owned by the map. libzip reads them only in zip_close, so the
    // entries must stay unchanged until then.
    zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    if (!src) return fail(za, "cannot add " + name);
    zip_int64_t idx = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    // A successful add hands the source to the archive; after a failed one it still belongs to
    // this function.
    if (idx < 0) {
      zip_source_free(src);
      return fail(za, "cannot add " + name);
    }
    const auto i = static_cast<zip_uint64_t>(idx);
    if (zip_set_file_compression(za, i, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_dostime(za, i, 0, DOS_DATE_1980_01_01, 0) != 0 ||
        zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, UNIX_MODE_0644) != 0)
      return fail(za, "cannot set up " + name);
  }
  // Compression and writing happen here, so errors in the data surface now. A failed close leaves
  // the archive open, and its message must be copied before the discard frees it.
  if (zip_close(za) != 0) {
    std::string why = zip_strerror(za);
    zip_discard(za);
    zip_source_free(out);
    if (error) *error = "cannot write the archive: " + why;
    return {};
  }
  std::string result;
  zip_stat_t st;
  if (zip_source_stat(out, &st) == 0 && zip_source_open(out) == 0) {
    result.resize(static_cast<std::size_t>(st.size));
    const zip_int64_t n = zip_source_read(out, result.data(), st.size);
    zip_source_close(out);
    if (n != static_cast<zip_int64_t>(st.size)) result.clear();
  }
  zip_source_free(out);
  if (result.empty() && error) *error = "cannot read the archive back";
  return result;
}

StorageBuild BuildStorage(const fs::path& contentRoot, const fs::path& outDir, const fs::path& generatedRoot) {
  StorageBuild build;
  const fs::path root = outDir / storage::PLATFORM_DIR;
  std::error_code ec;
  fs::remove_all(root, ec);
  fs::create_directories(root, ec);
  if (ec) {
    build.error = "cannot make " + root.string() + ": " + ec.message();
    return build;
  }
  nlohmann::json list = nlohmann::json::array();
  for (Planned& p : Plan(contentRoot, generatedRoot)) {
    if (p.entries.empty()) {
      build.notes.push_back(p.name + " skipped: " + p.missing);
      continue;
    }
    std::string why;
    const std::string bytes = PackEntries(p.entries, &why);
    if (bytes.empty()) {
      build.error = p.name + ": " + why;
      return build;
    }
    if (!WritePackage(root, p.name, bytes, build.error)) return build;
    // Both checksums cover the finished zip, not its entries, so a package can be checked without
    // unpacking it.
    PackedPackage pk{p.name, Hash128::Of(bytes).ToString(), Crc32(bytes), bytes.size()};
    list.push_back({{"bundleName", pk.name}, {"hash", pk.hash}, {"crc", pk.crc}});
    build.packages.push_back(std::move(pk));
  }
  const nlohmann::json table = {{"cacheDataList", list}};
  std::string why;
  const std::string bytes = PackEntries({{std::string(storage::TABLE_ASSET) + ".json", table.dump(2) + "\n"}}, &why);
  if (bytes.empty()) {
    build.error = std::string(storage::TABLE_PACKAGE) + ": " + why;
    return build;
  }
  if (!WritePackage(root, storage::TABLE_PACKAGE, bytes, build.error)) return build;
  build.packages.push_back({storage::TABLE_PACKAGE, Hash128::Of(bytes).ToString(), Crc32(bytes), bytes.size()});
  return build;
}

std::vector<std::string> VerifyStorage(const fs::path& storageDir) {
  std::vector<std::string> problems;
  fs::path root = storageDir / storage::PLATFORM_DIR;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) root = storageDir;  // given the platform folder itself
  std::string tableBytes;
  if (!ReadFile(root / storage::TABLE_PACKAGE, tableBytes))
    return {std::string(storage::TABLE_PACKAGE) + ": missing (looked in " + root.string() + ")"};
  std::string why;
  auto table = ContentPackage::Open(tableBytes, storage::TABLE_PACKAGE, &why);
  if (!table) return {std::string(storage::TABLE_PACKAGE) + ": " + why};
  auto text = table->LoadText(storage::TABLE_ASSET);
  // With exceptions off, bad JSON yields a discarded value, which fails the is_object test just
  // like a missing asset's null.
  nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!doc.is_object() || !doc.contains("cacheDataList") || !doc["cacheDataList"].is_array())
    return {std::string(storage::TABLE_PACKAGE) + ": no readable cache table \"" + storage::TABLE_ASSET + "\""};
  for (const auto& e : doc["cacheDataList"]) {
    // Types are checked up front because get would throw on a mismatch; a negative or fractional
    // crc is refused here too.
    if (!e.is_object() || !e.contains("bundleName") || !e["bundleName"].is_string() || !e.contains("hash") ||
        !e["hash"].is_string() || !e.contains("crc") || !e["crc"].is_number_unsigned()) {
      problems.push_back(std::string(storage::TABLE_PACKAGE) + ": malformed entry " + e.dump());
      continue;
    }
    const std::string name = e["bundleName"].get<std::string>();
    // The name is joined to root, and a leading slash would replace root altogether. Any ".." is
    // refused, even inside a name such as "a..b".
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
      problems.push_back(name + ": not a package name");
      continue;
    }
    std::string bytes;
    if (!ReadFile(root / name, bytes)) {
      problems.push_back(name + ": missing");
      continue;
    }
    const std::string hash = Hash128::Of(bytes).ToString();
    if (hash != e["hash"].get<std::string>())
      problems.push_back(name + ": hash " + hash + " does not match the table's " + e["hash"].get<std::string>());
    // Compared even when the hash already differs, so one changed file can give two lines.
    const std::uint32_t crc = Crc32(bytes);
    if (crc != e["crc"].get<std::uint32_t>())
      problems.push_back(name + ": CRC " + std::to_string(crc) + " does not match the table's " +
                         std::to_string(e["crc"].get<std::uint32_t>()));
  }
  return problems;
}

}  // namespace bh
