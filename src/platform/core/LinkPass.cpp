/*
 * Gathers checks while content is loaded, then runs them together and returns the problems as a
 * list instead of stopping at the first. Queued checks, assets and entries belong to one pass,
 * while the resolver and the named checks sit in a registry shared by all passes. Run takes
 * entries first, then assets, queued checks and file checks.
 */
#include "platform/core/LinkPass.h"

#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace bh {

namespace {
struct Registry {
  LinkPass::AssetResolver resolver;
  std::map<std::string, LinkPass::EntryCheck> entryChecks;
  std::map<std::string, LinkPass::FileCheck> fileChecks;
};
// Built on first use, so checks can be registered even during static initialisation.
Registry& Checks() {
  static Registry r;
  return r;
}

LoadContext At(const std::string& file, const std::string& pointer) {
  LoadContext c;
  c.file = file;
  c.pointer = pointer;
  return c;
}

// Only a ContentError becomes a problem; another exception leaves Run and the list is lost.
template <class Fn>
void Collect(std::vector<ContentError>& problems, Fn&& fn) {
  try {
    fn();
  } catch (const ContentError& e) {
    problems.push_back(e);
  }
}
}  // namespace

void LinkPass::SetAssetResolver(AssetResolver resolver) { Checks().resolver = std::move(resolver); }
void LinkPass::AddEntryCheck(const std::string& name, EntryCheck check) { Checks().entryChecks[name] = std::move(check); }
void LinkPass::AddFileCheck(const std::string& name, FileCheck check) { Checks().fileChecks[name] = std::move(check); }

void LinkPass::Add(std::function<void()> check) { checks_.push_back(std::move(check)); }

void LinkPass::AddAsset(std::string path, const LoadContext& at) {
  assets_.push_back(Asset{std::move(path), at.file, at.pointer});
}

void LinkPass::AddEntry(const GameObject& built, const nlohmann::json& entry, const LoadContext& at) {
  // Only addresses are kept: the object and its JSON entry must both outlive Run.
  entries_.push_back(Entry{&built, &entry, at.file, at.pointer});
}

std::vector<ContentError> LinkPass::Run(const LinkedFile& file) {
  std::vector<ContentError> problems;
  for (auto& e : entries_) {
    const LoadContext at = At(e.file, e.pointer);
    if (vocabulary_.hasTags && e.entry->contains("tag") && (*e.entry)["tag"].is_string()) {
      const std::string& tag = (*e.entry)["tag"].get_ref<const std::string&>();
      if (!vocabulary_.tags.count(tag))
        problems.emplace_back(e.file, e.pointer + "/tag", "tag \"" + tag + "\" is not listed in content/tags.json");
    }
    for (auto& [name, check] : Checks().entryChecks) Collect(problems, [&] { check(world_, *e.built, *e.entry, at); });
  }
  if (const auto& resolve = Checks().resolver) {
    for (auto& a : assets_) {
      const std::string why = resolve(world_, a.path);
      if (!why.empty()) problems.emplace_back(a.file, a.pointer, "asset \"" + a.path + "\": " + why);
    }
  }
  for (auto& check : checks_) Collect(problems, check);
  // The map goes by name, so the order of registration does not matter. Problems a check appended
  // before throwing stay in the list.
  for (auto& [name, check] : Checks().fileChecks) Collect(problems, [&] { check(world_, file, problems); });
  return problems;
}

}  // namespace bh
