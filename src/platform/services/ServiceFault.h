#pragma once
// How an embedded service misbehaves on purpose, so that the game's failure paths can be
// reached by a person (a setting) and by a test (the services' SetFault hooks).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bh {

enum class ServiceFault {
  None,
  Fail,         ///< every call answers with an error
  Cancel,       ///< the person on the other side says no (a cancelled purchase, a skipped video)
  NeverAnswer,  ///< calls are taken and never answered
};

/// "none", "fail", "cancel", "never"; nullopt for anything else.
[[nodiscard]] std::optional<ServiceFault> ParseServiceFault(std::string_view text) noexcept;

/// The fault set for one service ("ads", "purchases", "review"): the environment variable
/// BRINDLEHOP_FAULT_<SERVICE> (upper case) first, then the data directory's "services.json"
/// ({"ads": "skip"...}); None when neither sets one. An unreadable value is logged and ignored.
[[nodiscard]] ServiceFault ServiceFaultSetting(const std::filesystem::path& dataDir, std::string_view service);

}  // namespace bh
