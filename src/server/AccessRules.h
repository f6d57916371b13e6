#pragma once
// Who may read and write which node of the player database (docs/server.md, "Rules").
// Pure decisions on paths and values; the caller reads what a rule needs to see.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/services/JsonDatabase.h"

namespace bh::server {

/// The player ids a request's token owns (empty without a token).
struct Caller {
  std::vector<std::string> owners;
  [[nodiscard]] bool Owns(const std::string& id) const;
  [[nodiscard]] bool signedIn() const noexcept { return !owners.empty(); }
};

enum class Access { Allowed, NeedsToken, Denied };

/// A read of `path`. `deleteRequestOwner` is the "user_id" of the deletion request the path
/// names (only looked at under "account_delete_requests").
[[nodiscard]] Access ReadAccess(const Caller& caller, const DbPath& path, const std::string& deleteRequestOwner = {});
/// A query at `path` ordered by `orderBy`.
[[nodiscard]] Access QueryAccess(const Caller& caller, const DbPath& path, const DbPath& orderBy);
/// Whether the answer of an allowed query must be cut down to the public fields.
[[nodiscard]] bool QueryAnswersPublicFieldsOnly(const DbPath& path);
/// The fields of another player's record everyone may see.
[[nodiscard]] nlohmann::json PublicPlayerFields(const nlohmann::json& record);

/// One entry of a write, without the deletion-request rule (WriteAccessToDeleteRequest).
[[nodiscard]] Access WriteAccess(const Caller& caller, const DbPath& path);
/// True for the paths whose rule depends on the stored deletion request.
[[nodiscard]] bool IsDeleteRequestPath(const DbPath& path);
/// A write that turns the request `before` (null: none) into `after` (null: removed).
[[nodiscard]] Access DeleteRequestChange(const Caller& caller, const nlohmann::json& before, const nlohmann::json& after);

}  // namespace bh::server
