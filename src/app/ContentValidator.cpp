/*
 * Checks a whole content folder and gathers the problems as lines of text instead of stopping at
 * the first. ValidateContent builds one game world, walks the JSON files in sorted order and sends
 * each to the scene loader, the template loader or the checks registered for its top folder; the
 * registered passes over the whole folder come last. Checks and passes sit in static tables, so
 * they must be registered before ValidateContent runs.
 */
#include "app/ContentValidator.h"

#include <algorithm>
#include <map>

#include "app/GameSetup.h"
#include "platform/core/ContentError.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

namespace bh {

namespace fs = std::filesystem;

namespace {
std::map<std::string, std::vector<ContentCheck>>& Checks() {
  static std::map<std::string, std::vector<ContentCheck>> c;
  return c;
}
std::map<std::string, ContentPass>& Passes() {
  static std::map<std::string, ContentPass> p;
  return p;
}

void RunChecks(World& world, const std::string& folder, const fs::path& file, const nlohmann::json& doc) {
  if (auto it = Checks().find(folder); it != Checks().end())
    for (const ContentCheck& check : it->second) check(world, file, doc);
}
}  // namespace

// Checks pile up per folder, while a pass registered again under its name replaces the earlier
// one.
void RegisterContentCheck(const std::string& folder, ContentCheck check) { Checks()[folder].push_back(std::move(check)); }
void RegisterContentPass(const std::string& name, ContentPass pass) { Passes()[name] = std::move(pass); }

std::vector<std::string> ValidateContent(const fs::path& root) {
  std::vector<std::string> problems;
  WorldOptions wo;
  wo.contentRoot = root;
  auto world = CreateGameWorld(wo);
  SceneLoader loader(*world, world->content());
  auto report = [&](const std::vector<ContentError>& found) {
    for (const auto& e : found) problems.push_back(e.what());
  };
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  // Directory order is unspecified; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    const std::string rel = fs::relative(f, root).generic_string();
    const std::string folder = rel.substr(0, rel.find('/'));
    try {
      if (folder == "scenes") {
        report(loader.CheckSceneFile(f));
        continue;
      }
      if (folder == "templates") {
        // Cuts the folder and the five characters of ".json": "templates/ui/box.json" becomes
        // "ui/box".
        std::string name = rel.substr(std::string("templates/").size());
        name = name.substr(0, name.size() - 5);
        auto found = loader.CheckTemplate(name);
        if (!found.empty()) {
          report(found);
          continue;
        }
      }
      RunChecks(*world, folder, f, ReadJsonFile(f));
    } catch (const ContentError& e) {
      // A file that cannot be read or fails a check costs one line, and the loop goes on with the
      // next file.
      std::string msg = e.what();
      problems.push_back(msg);
    }
  }
  for (const auto& [name, pass] : Passes())
    for (std::string& p : pass(root)) problems.push_back(std::move(p));
  return problems;
}

}  // namespace bh
