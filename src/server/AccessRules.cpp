/*
 * Decides from a path's first segment, and where needed an id further along it, whether a caller
 * may read, query or write there. The functions keep no state and fetch nothing, so stored values
 * such as a deletion request's owner are passed in. A path that no rule matches is refused.
 */
#include "server/AccessRules.h"

#include <algorithm>

namespace bh::server {

using nlohmann::json;

namespace {
const std::string PLAYER = "Player";
const std::string RANKING = "Ranking";
const std::string RANKING_REPLAY = "RankingReplay";
const std::string DELETE_REQUESTS = "account_delete_requests";
const std::string USER_NAME = "userName";

Access OwnerOnly(const Caller& c, const std::string& id) {
  if (!c.signedIn()) return Access::NeedsToken;
  return c.Owns(id) ? Access::Allowed : Access::Denied;
}
}  // namespace

bool Caller::Owns(const std::string& id) const { return std::find(owners.begin(), owners.end(), id) != owners.end(); }

Access ReadAccess(const Caller& caller, const DbPath& path, const std::string& deleteRequestOwner) {
  if (path.empty()) return Access::Denied;
  if (path[0] == RANKING || path[0] == RANKING_REPLAY) return Access::Allowed;
  if (path[0] == PLAYER) {
    if (path.size() < 2) return Access::Denied;
    // Player/p1/userName is open to everyone, even without a token, while Player/p1 itself needs a
    // caller who owns p1.
    if (path.size() >= 3 && path[2] == USER_NAME) return Access::Allowed;
    return OwnerOnly(caller, path[1]);
  }
  if (path[0] == DELETE_REQUESTS && path.size() >= 2) {
    if (!caller.signedIn()) return Access::NeedsToken;
    return !deleteRequestOwner.empty() && caller.Owns(deleteRequestOwner) ? Access::Allowed : Access::Denied;
  }
  return Access::Denied;
}

Access QueryAccess(const Caller& caller, const DbPath& path, const DbPath& orderBy) {
  // Wider than ReadAccess, which denies the bare Player path; the answer therefore has to be cut
  // down with PublicPlayerFields.
  if (path.size() == 1 && path[0] == PLAYER)
    return orderBy.size() == 1 && orderBy[0] == USER_NAME ? Access::Allowed : Access::Denied;
  if (!path.empty() && path[0] == DELETE_REQUESTS) return Access::Denied;
  return ReadAccess(caller, path);
}

bool QueryAnswersPublicFieldsOnly(const DbPath& path) { return path.size() == 1 && path[0] == PLAYER; }

json PublicPlayerFields(const json& record) {
  // Copies the public field into an empty object instead of removing private ones, so a field
  // added to the record later stays hidden.
  json out = json::object();
  if (record.is_object() && record.contains(USER_NAME)) out[USER_NAME] = record[USER_NAME];
  return out;
}

Access WriteAccess(const Caller& caller, const DbPath& path) {
  if (path.empty()) return caller.signedIn() ? Access::Denied : Access::NeedsToken;
  if (path[0] == PLAYER) {
    if (path.size() < 2) return caller.signedIn() ? Access::Denied : Access::NeedsToken;
    return OwnerOnly(caller, path[1]);
  }
  if (path[0] == RANKING || path[0] == RANKING_REPLAY) {
    // The owner is the fourth segment, as p1 in Ranking/a/b/p1; a shorter path would cover entries
    // of more than one owner.
    if (path.size() < 4) return caller.signedIn() ? Access::Denied : Access::NeedsToken;
    return OwnerOnly(caller, path[3]);
  }
  // Allowed is only a first answer here: ownership is settled by DeleteRequestChange, which needs
  // the values before and after the write.
  if (IsDeleteRequestPath(path)) return caller.signedIn() ? Access::Allowed : Access::NeedsToken;
  return caller.signedIn() ? Access::Denied : Access::NeedsToken;
}

bool IsDeleteRequestPath(const DbPath& path) { return path.size() >= 2 && path[0] == DELETE_REQUESTS; }

Access DeleteRequestChange(const Caller& caller, const json& before, const json& after) {
  if (!caller.signedIn()) return Access::NeedsToken;
  auto owner = [](const json& r) {
    return r.is_object() && r.contains("user_id") && r["user_id"].is_string() ? r["user_id"].get<std::string>() : std::string();
  };
  // Filing needs the new value to name the caller; null to null is denied.
  if (before.is_null()) return !after.is_null() && caller.Owns(owner(after)) ? Access::Allowed : Access::Denied;
  if (after.is_null()) return caller.Owns(owner(before)) ? Access::Allowed : Access::Denied;
  return Access::Denied;  // a filed request is not changed, only withdrawn
}

}  // namespace bh::server
