/*
 * Finds out which deliberate fault a person has set for an embedded service. The lookup builds a
 * variable name from the service, tries the environment and then services.json under the service's
 * own name, and hands the text it finds to the parser, which knows four exact lower-case words. A
 * missing file or an unknown word ends in None, so a mistyped setting leaves the service working
 * normally.
 */
#include "platform/services/ServiceFault.h"

#include <cctype>
#include <cstdlib>

#include "platform/core/ContentError.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"

namespace bh {

std::optional<ServiceFault> ParseServiceFault(std::string_view text) noexcept {
  if (text == "none") return ServiceFault::None;
  if (text == "fail") return ServiceFault::Fail;
  if (text == "cancel") return ServiceFault::Cancel;
  if (text == "never") return ServiceFault::NeverAnswer;
  return std::nullopt;
}

ServiceFault ServiceFaultSetting(const std::filesystem::path& dataDir, std::string_view service) {
  std::string var = "BRINDLEHOP_FAULT_";
  // "ads" gives BRINDLEHOP_FAULT_ADS.
  for (char c : service) var += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto parse = [&](const std::string& text, const std::string& where) {
    auto f = ParseServiceFault(text);
    if (!f) Log::Warning(where + ": unknown fault \"" + text + "\" for " + std::string(service) + " (none, fail, cancel, never)");
    return f.value_or(ServiceFault::None);
  };
  // An empty variable counts as unset. A non-empty one is final: an unknown word there gives None
  // without a look at the file.
  if (const char* env = std::getenv(var.c_str()); env && *env) return parse(env, var);
  if (dataDir.empty()) return ServiceFault::None;
  const auto file = dataDir / "services.json";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return ServiceFault::None;
  try {
    const nlohmann::json j = ReadJsonFile(file);
    const std::string key(service);
    if (!j.is_object() || !j.contains(key)) return ServiceFault::None;
    if (!j[key].is_string()) {
      Log::Warning(file.string() + ": \"" + key + "\" is not a text; no fault set");
      return ServiceFault::None;
    }
    return parse(j[key].get<std::string>(), file.string());
  } catch (const ContentError& e) {
    Log::Warning(std::string(e.what()) + "; no service faults set");
    return ServiceFault::None;
  }
}

}  // namespace bh
