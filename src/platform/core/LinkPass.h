#pragma once
// The link pass: once a scene or template file is built and its object references are
// resolved, everything it refers to is checked: asset paths, UI bindings, tags and layers
// against the content's vocabularies, and every check a module registers. Runtime loading
// and --validate-content run the same pass, so what validates is what plays.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/ContentError.h"
#include "platform/core/fwd.h"

namespace bh {

struct LoadContext;

/// One built file as the pass sees it.
struct LinkedFile {
  std::string file;  ///< as shown in messages
  bool isTemplate = false;
  std::vector<GameObject*> roots;  ///< the built trees, not yet live
};

/// The names content may use, from content/tags.json and content/layers.json.
struct LinkVocabulary {
  bool hasTags = false;  ///< without tags.json every tag is accepted
  std::set<std::string, std::less<>> tags;
};

class LinkPass {
 public:
  LinkPass(World& world, const LinkVocabulary& vocabulary) : world_(world), vocabulary_(vocabulary) {}

  /// A check on a loaded value that needs the file's references resolved (a UI binding).
  void Add(std::function<void()> check);
  /// A resource path a field set at `at`.
  void AddAsset(std::string path, const LoadContext& at);
  /// An object entry and what it built, for the entry checks (tag, layer).
  void AddEntry(const GameObject& built, const nlohmann::json& entry, const LoadContext& at);
  /// Runs every check; all problems, in the order they were found.
  [[nodiscard]] std::vector<ContentError> Run(const LinkedFile& file);

  /// Why a resource path does not resolve, or "" when it does.
  using AssetResolver = std::function<std::string(World&, const std::string& path)>;
  /// Throws ContentError (through `at`) on a problem with one object entry.
  using EntryCheck = std::function<void(World&, const GameObject& built, const nlohmann::json& entry, const LoadContext& at)>;
  /// A rule over a whole built file; appends its problems.
  using FileCheck = std::function<void(World&, const LinkedFile&, std::vector<ContentError>& problems)>;
  static void SetAssetResolver(AssetResolver resolver);
  /// Registers (or replaces) a named check; one small function per rule.
  static void AddEntryCheck(const std::string& name, EntryCheck check);
  static void AddFileCheck(const std::string& name, FileCheck check);

 private:
  struct Asset {
    std::string path;
    std::string file, pointer;
  };
  struct Entry {
    const GameObject* built;
    const nlohmann::json* entry;
    std::string file, pointer;
  };
  World& world_;
  const LinkVocabulary& vocabulary_;
  std::vector<std::function<void()>> checks_;
  std::vector<Asset> assets_;
  std::vector<Entry> entries_;
};

}  // namespace bh
