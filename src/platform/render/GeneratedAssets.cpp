/*
 * Turns resource names from content into files under one root folder. Locate checks the name, adds
 * an extension if there is none and looks on disk at each call, as nothing is cached; Find wraps
 * it and logs the reason for a failure.
 */
#include "platform/render/GeneratedAssets.h"

#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace bh {

namespace fs = std::filesystem;

GeneratedAssets::GeneratedAssets(fs::path root) : root_(std::move(root)) {}

fs::path GeneratedAssets::DefaultRoot() {
  // A non-empty variable wins outright, without a check that the folder exists.
  if (const char* env = std::getenv("BRINDLEHOP_GENERATED"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
      // Asking for the inner "sprites" folder keeps an unrelated "generated" directory higher up
      // from being taken.
      if (fs::is_directory(dir / "generated" / "sprites", ec)) return dir / "generated";
    }
  }
  return BH_BUILD_GENERATED_DIR;
}

std::optional<fs::path> GeneratedAssets::Find(std::string_view resourcePath) const {
  std::string why;
  auto file = Locate(resourcePath, &why);
  if (!file) Log::Warning("asset \"" + std::string(resourcePath) + "\": " + why);
  return file;
}

std::optional<fs::path> GeneratedAssets::Locate(std::string_view resourcePath, std::string* why) const {
  const std::string path(resourcePath);
  // Content names the resource; it must not reach outside the generated folder.
  const fs::path rel = fs::path(path).lexically_normal();
  // Normalising has folded inner steps, so "sprites/../../x" is now "../x" and testing the first
  // part is enough. The empty test must stay ahead of *rel.begin(), which needs an element.
  const bool escapes = rel.empty() || rel.is_absolute() || *rel.begin() == ".." || path.find('\\') != std::string::npos;
  const auto slash = path.find('/');
  if (escapes || slash == std::string::npos) {
    if (why) *why = "not a resource path (expected sprites/NAME, sound/NAME or FOLDER/NAME)";
    return std::nullopt;
  }
  const std::string kind = path.substr(0, slash);
  fs::path file = root_ / rel;
  if (!rel.has_extension()) {
    // Any other folder holds sounds under the game's resource paths ("SE/Enemy/Boss/Punch").
    file += kind == "sprites" ? ".png" : ".wav";
  }
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    if (why) *why = "no file " + file.string();
    return std::nullopt;
  }
  return file;
}

}  // namespace bh
