#pragma once
// Builds scene and template files into detached object trees, then runs the link pass
// over them. The world adds a built scene only when both succeeded; --validate-content
// runs the same two steps and reports every problem.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ContentError.h"
#include "platform/core/LinkPass.h"
#include "platform/core/fwd.h"

namespace bh {

class ContentStore;
class Template;
struct LoadContext;

class SceneLoader {
 public:
  /// Objects nested deeper than this (templates included) are refused, before the stack runs out.
  static constexpr int MAX_OBJECT_DEPTH = 128;

  SceneLoader(World& world, ContentStore& content);
  ~SceneLoader();

  struct ParsedScene {
    std::string name, file;
    nlohmann::json settings;
    std::vector<std::unique_ptr<GameObject>> roots;
  };
  /// Builds and links a scene file; throws the first ContentError.
  ParsedScene LoadScene(const std::filesystem::path& file);
  /// Builds and links a template's tree (linked once per template); throws the first ContentError.
  std::unique_ptr<GameObject> BuildTemplate(const Template& t);

  /// Every problem of a scene file (content validation): the build's, or else the link pass's.
  [[nodiscard]] std::vector<ContentError> CheckSceneFile(const std::filesystem::path& file);
  [[nodiscard]] std::vector<ContentError> CheckTemplate(const std::string& name);

 private:
  ParsedScene ParseScene(const std::filesystem::path& file, std::vector<ContentError>* problems);
  std::unique_ptr<GameObject> BuildTemplateTree(const Template& t, std::vector<ContentError>* problems);
  std::unique_ptr<GameObject> BuildTree(const nlohmann::json& entry, LoadContext& ctx, std::string_view baseName);
  const LinkVocabulary& Vocabulary();

  World& world_;
  ContentStore& content_;
  std::vector<std::string> including_;  // templates being built, outermost first
  int depth_ = 0;
  std::set<const Template*> linked_;
  std::unique_ptr<LinkVocabulary> vocabulary_;
};

}  // namespace bh
