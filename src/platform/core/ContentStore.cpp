/*
 * Finds and reads scenes, templates and resources under a content root, and holds scenes and
 * pictures that were added at run time. ResolveScene turns a name into a path, which
 * LoadSceneDocument then reads; for a mounted scene that path is a made-up one, recognised by its
 * prefix and answered from the source's memory. Mounted sources are held weakly, so a scene can
 * vanish between the two calls. Templates are cached for the life of the store, while scene files
 * are read anew on each load.
 */
#include "platform/core/ContentStore.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/core/ContentError.h"
#include "platform/core/JsonFile.h"

namespace bh {

namespace fs = std::filesystem;

ContentStore::ContentStore(fs::path root) : root_(std::move(root)) {}

fs::path ContentStore::DefaultRoot() {
  // An environment variable that is set but empty counts as unset.
  if (const char* env = std::getenv("BRINDLEHOP_CONTENT"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Climbs from the program's folder towards the root, so a binary in a nested build folder
    // still finds the content. The nearest folder with content/scenes wins, and the filesystem
    // root itself isn't tried.
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
      if (fs::exists(dir / "content" / "scenes", ec)) return dir / "content";
    }
  }
  return BH_SOURCE_CONTENT_DIR;
}

std::string ContentStore::Relative(const fs::path& p) const {
  std::error_code ec;
  fs::path rel = fs::relative(p, root_, ec);
  // A path outside the root would start with ".." and is shown as given. Inside it, scenes/a.json
  // becomes content/scenes/a.json.
  if (ec || rel.empty() || rel.native().starts_with("..")) return p.string();
  return "content/" + rel.generic_string();
}

namespace {
constexpr std::string_view MOUNTED_PREFIX = "package:/";
}  // namespace

void ContentStore::MountScene(const std::string& name, std::weak_ptr<const SceneSource> source) {
  auto& list = mounted_[name];
  // Dropping dead sources here keeps the list from growing as packages are loaded and released
  // under the same scene name.
  std::erase_if(list, [](const auto& w) { return w.expired(); });
  list.push_back(std::move(source));
}

const nlohmann::json* ContentStore::FindMounted(const std::string& name) const {
  auto it = mounted_.find(name);
  if (it == mounted_.end()) return nullptr;
  // The latest mount wins.
  for (auto w = it->second.rbegin(); w != it->second.rend(); ++w)
    if (auto s = w->lock())
      if (const nlohmann::json* doc = s->FindScene(name)) return doc;
  return nullptr;
}

nlohmann::json ContentStore::LoadSceneDocument(const fs::path& file) const {
  const std::string p = file.generic_string();
  if (p.starts_with(MOUNTED_PREFIX)) {
    // Undoes the path built by ResolveScene: "cave" became "package:/cave.json", whose stem is
    // "cave" again.
    const std::string name = file.stem().string();
    if (const nlohmann::json* doc = FindMounted(name)) return *doc;
    throw ContentError(p, "/", "the package of scene \"" + name + "\" is no longer loaded");
  }
  return LoadJson(file);
}

fs::path ContentStore::ResolveScene(const std::string& nameOrPath) const {
  std::error_code ec;
  if (FindMounted(nameOrPath)) return fs::path(std::string(MOUNTED_PREFIX) + nameOrPath + ".json");
  const bool looksLikePath = nameOrPath.find('/') != std::string::npos || nameOrPath.ends_with(".json");
  if (looksLikePath) {
    if (fs::is_regular_file(nameOrPath, ec)) return fs::path(nameOrPath);
    throw ContentError(nameOrPath, "/", "no such scene file");
  }
  fs::path p = root_ / "scenes" / (nameOrPath + ".json");
  if (fs::is_regular_file(p, ec)) return p;
  throw ContentError(nameOrPath, "/", "unknown scene (looked for " + Relative(p) + ")");
}

nlohmann::json ContentStore::LoadJson(const fs::path& file) { return ReadJsonFile(file); }

std::shared_ptr<const Template> ContentStore::GetTemplate(const std::string& name) {
  if (auto it = templates_.find(name); it != templates_.end()) return it->second;
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
    throw ContentError(name, "/", "invalid template name");
  fs::path p = root_ / "templates" / (name + ".json");
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) throw ContentError(Relative(p), "/", "unknown template \"" + name + "\"");
  nlohmann::json j = LoadJson(p);
  if (!j.is_object() || !j.contains("root") || !j["root"].is_object())
    throw ContentError(Relative(p), "/root", "a template needs a \"root\" object");
  auto t = std::make_shared<const Template>(name, Relative(p), j["root"]);
  // Reached just by a valid template; the failures above throw first, so a missing or broken file
  // is looked for again on the next request.
  templates_[name] = t;
  return t;
}

fs::path ContentStore::FindResource(const std::string& path, const std::string& ext) const {
  if (path.empty() || path.find("..") != std::string::npos) return {};
  std::error_code ec;
  fs::path p = root_ / path;
  if (fs::is_regular_file(p, ec)) return p;
  // The extension is appended, not substituted, and only after the exact path failed: "sound/coin"
  // with ".wav" tries sound/coin, then sound/coin.wav.
  if (!ext.empty() && fs::is_regular_file(p.string() + ext, ec)) return p.string() + ext;
  return {};
}

void ContentStore::PutImage(const std::string& path, std::string encoded) {
  // The counter is shared by all paths and never reset, so a picture removed and put back gets a
  // new revision too.
  images_[path] = LoadedImage{std::move(encoded), ++imageRevision_};
}

void ContentStore::RemoveImages(const std::string& prefix) {
  // The map is sorted, so paths with this prefix lie side by side from lower_bound on and the loop
  // can stop at the first that differs. An empty prefix removes every picture.
  for (auto it = images_.lower_bound(prefix); it != images_.end() && it->first.starts_with(prefix);) it = images_.erase(it);
}

const ContentStore::LoadedImage* ContentStore::FindImage(std::string_view path) const {
  auto it = images_.find(path);
  return it == images_.end() ? nullptr : &it->second;
}

}  // namespace bh
