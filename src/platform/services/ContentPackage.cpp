/*
 * Unpacks a whole zip archive into memory and serves its entries by name. Open reads and checks
 * the file entries before it returns, so later lookups need neither the archive nor the caller's
 * bytes. Mount offers the scene names to a store, and FindScene parses a scene's JSON only when it
 * is first asked for. After Unload, lookups find nothing.
 */
#include "platform/services/ContentPackage.h"

#include <zip.h>

#include "platform/core/Log.h"

namespace bh {

namespace {
constexpr const char* SCENE_PREFIX = "scenes/";
constexpr const char* SCENE_SUFFIX = ".json";
// An entry larger than this is refused: a package is read into memory whole.
constexpr zip_uint64_t MAX_ENTRY_BYTES = 256ull << 20;
}  // namespace

// One bad entry refuses the whole package: the failure paths release what was opened and return
// through fail, so no half-filled package gets out.
std::shared_ptr<ContentPackage> ContentPackage::Open(const std::string& bytes, std::string label, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<ContentPackage> {
    if (error) *error = why;
    return nullptr;
  };
  zip_error_t ze;
  zip_error_init(&ze);
  // The 0 leaves the bytes uncopied and owned by the caller, so they must stay alive until the
  // archive is closed below.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
  if (!src) {
    std::string why = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return fail(why);
  }
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
  if (!za) {
    std::string why = zip_error_strerror(&ze);
    // After a failed open the source still belongs to this function; a successful open hands it to
    // the archive.
    zip_source_free(src);
    zip_error_fini(&ze);
    return fail("not a package: " + why);
  }
  zip_error_fini(&ze);
  auto pkg = std::make_shared<ContentPackage>();
  pkg->label_ = std::move(label);
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE)) {
      zip_close(za);
      return fail("unreadable entry " + std::to_string(i));
    }
    std::string name = st.name;
    if (name.ends_with("/")) continue;  // folder entries carry nothing
    // Checked before the buffer is allocated, so a huge declared size costs no memory; exactly
    // 268435456 bytes still passes.
    if (st.size > MAX_ENTRY_BYTES) {
      zip_close(za);
      return fail("entry " + name + " is too large");
    }
    std::string data(static_cast<std::size_t>(st.size), '\0');
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    const zip_int64_t got = f ? zip_fread(f, data.data(), st.size) : -1;
    // Closing checks the entry's CRC: a damaged entry fails here.
    const int closed = f ? zip_fclose(f) : -1;
    if (got != static_cast<zip_int64_t>(st.size) || closed != 0) {
      zip_close(za);
      return fail("damaged entry " + name);
    }
    pkg->order_.push_back(name);
    pkg->entries_[name] = std::move(data);
  }
  zip_discard(za);
  return pkg;
}

std::vector<std::string> ContentPackage::EntryNames() const { return loaded_ ? order_ : std::vector<std::string>{}; }

std::optional<std::string> ContentPackage::ReadEntry(const std::string& entry) const {
  auto it = entries_.find(entry);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> ContentPackage::LoadText(const std::string& assetName) const {
  // The exact name wins: an entry "tips" hides "tips.json", which in turn hides "tips.txt".
  for (const char* ext : {"", ".json", ".txt"})
    if (auto t = ReadEntry(assetName + ext)) return t;
  return std::nullopt;
}

std::optional<std::string> ContentPackage::LoadImage(const std::string& assetName) const {
  for (const char* ext : {".png", ""})
    if (auto t = ReadEntry(assetName + ext)) return t;
  return std::nullopt;
}

std::vector<std::string> ContentPackage::SceneNames() const {
  std::vector<std::string> out;
  const std::string prefix = SCENE_PREFIX, suffix = SCENE_SUFFIX;
  for (const auto& [name, data] : entries_) {
    // "scenes/.json" is exactly 7 + 5 characters and leaves no name, hence the <=.
    if (!name.starts_with(prefix) || !name.ends_with(suffix) || name.size() <= prefix.size() + suffix.size()) continue;
    // "scenes/intro.json" has 17 characters, and 17 - 7 - 5 leaves the 5 of "intro". Names with a
    // further slash, from subfolders, are skipped.
    std::string scene = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (scene.find('/') == std::string::npos) out.push_back(scene);
  }
  return out;
}

void ContentPackage::Mount(ContentStore& store, const std::shared_ptr<ContentPackage>& package) {
  if (!package) return;
  for (const std::string& scene : package->SceneNames()) store.MountScene(scene, package);
}

void ContentPackage::Unload(bool unloadAllLoadedObjects) {
  // Built objects are plain scene objects and never point back into the package, so
  // keeping them needs nothing; dropping them is the caller's scene unload.
  (void)unloadAllLoadedObjects;
  // Clearing parsedScenes_ below also destroys the documents FindScene handed out, so its pointers
  // must not be used after this.
  loaded_ = false;
  entries_.clear();
  order_.clear();
  parsedScenes_.clear();
}

const nlohmann::json* ContentPackage::FindScene(const std::string& name) const {
  if (!loaded_) return nullptr;
  if (auto it = parsedScenes_.find(name); it != parsedScenes_.end()) return &it->second;
  auto e = entries_.find(SCENE_PREFIX + name + SCENE_SUFFIX);
  if (e == entries_.end()) return nullptr;
  // The false turns parse exceptions off; bad JSON comes back as a discarded value instead.
  nlohmann::json doc = nlohmann::json::parse(e->second, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error("package " + label_ + ": scene " + name + " is not valid JSON");
    return nullptr;
  }
  // Map nodes do not move, so this pointer survives the parsing of further scenes.
  return &(parsedScenes_[name] = std::move(doc));
}

}  // namespace bh
