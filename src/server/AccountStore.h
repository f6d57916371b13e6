#pragma once
// Accounts, device players and tokens in PostgreSQL: what the sign-in calls of the server
// need (docs/server.md, "Auth"). Passwords are argon2id hashes; tokens and device secrets are
// kept only as hashes; failed sign-ins hold the address as the embedded service does, with
// the hold kept in the database so that every server process sees it.
#include <optional>
#include <string>
#include <vector>

#include "platform/services/SignInService.h"
#include "server/AccessRules.h"
#include "server/PgConnection.h"

namespace bh::server {

struct AccountSettings {
  int tokenDays = 30;
  unsigned long long opsLimit = 2;                 ///< argon2id passes (at least 2)
  std::size_t memLimitBytes = std::size_t{64} << 20;  ///< argon2id memory (at least 19 MiB)
};

struct IssuedToken {
  std::string token;
  long long expiresAt = 0;  ///< seconds since 1970
};

struct AccountAnswer {
  SignInError error = SignInError::None;
  SignInUser user;
  IssuedToken token;
  double answerDelaySeconds = 0.0;  ///< a failed sign-in is answered when its hold ends
};

/// Why a token does not authenticate (empty: it does).
struct TokenCheck {
  Caller caller;
  std::string problem;
};

class AccountStore {
 public:
  AccountStore(PgConnection& pg, const AccountSettings& settings) : pg_(pg), settings_(settings) {}

  /// `alsoOwns`: the owners of the token the request carried (a device player moving its
  /// record to the new account).
  AccountAnswer CreateUser(const std::string& email, std::string password, const std::vector<std::string>& alsoOwns);
  /// Seconds the address is still held after failed sign-ins (0 when it is not): the caller
  /// waits that long before SignIn, as every sign-in to a held address does.
  double HeldSeconds(const std::string& email);
  AccountAnswer SignIn(const std::string& email, std::string password, const std::vector<std::string>& alsoOwns);
  /// A device player's token: claims `playerId` on its first call. nullopt + `refused` text
  /// when the id belongs to someone else.
  std::optional<IssuedToken> Device(const std::string& playerId, const std::string& secret, std::string& refused);
  TokenCheck Authenticate(const std::string& token);

 private:
  IssuedToken Issue(std::vector<std::string> owners);
  std::string Hash(const std::string& password) const;

  PgConnection& pg_;
  AccountSettings settings_;
};

}  // namespace bh::server
