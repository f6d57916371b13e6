/*
 * Works out the two storage hosts in layers: both start at the build's own tree, storage.json may
 * replace either, and the environment has the last word. Resolve changes nothing shared; Utility
 * sees the hosts once Apply has copied them.
 */
#include "content/StorageSettings.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "content/Utility.h"
#include "platform/core/Log.h"
#include "platform/services/FileSystem.h"

namespace bh {

std::string StorageSettings::BuildDefault() { return std::string("file://") + BH_BUILD_STORAGE_DIR; }

StorageSettings StorageSettings::Resolve(const std::filesystem::path& dataDir) {
  StorageSettings s{BuildDefault(), BuildDefault()};
  std::string text;
  if (!dataDir.empty() && ReadFile(dataDir / "storage.json", text)) {
    // The false argument turns exceptions off, so malformed text yields a discarded value that
    // is_object rejects.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
      Log::Warning((dataDir / "storage.json").string() + " is not a JSON object; using the default storage");
    } else {
      if (j.contains("product") && j["product"].is_string()) s.product = j["product"].get<std::string>();
      if (j.contains("develop") && j["develop"].is_string()) s.develop = j["develop"].get<std::string>();
    }
  }
  // A variable that is set but empty counts as unset.
  if (const char* p = std::getenv("BRINDLEHOP_STORAGE_PRODUCT"); p && *p) s.product = p;
  if (const char* d = std::getenv("BRINDLEHOP_STORAGE_DEVELOP"); d && *d) s.develop = d;
  return s;
}

void StorageSettings::Apply() const {
  Utility::PRODUCT_STORAGE_NAME = product;
  Utility::DEVELOP_STORAGE_NAME = develop;
}

}  // namespace bh
