/*
 * Registers two content checks, each of which parses a document with the engine's own parser,
 * under the file's path as the content store gives it, and discards the result.
 */
#include "app/EngineContentChecks.h"

#include "app/ContentValidator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"

namespace bh {

void RegisterEngineContentChecks() {
  RegisterContentCheck("animations", [](World& world, const std::filesystem::path& file, const nlohmann::json& doc) {
    (void)AnimatorController::Parse(doc, world.content().Relative(file));
  });
  RegisterContentCheck("render", [](World& world, const std::filesystem::path& file, const nlohmann::json& doc) {
    (void)MaterialLibrary::Parse(doc, world.content().Relative(file));
  });
}

}  // namespace bh
