/*
 * Creates accounts, checks passwords and device secrets, and issues and checks tokens, all over
 * one shared database connection. Account creation, sign-in and device claims end in Issue, which
 * stores a hash of the token and returns its text; Authenticate hashes a presented token the same
 * way to find its owners. Failed sign-ins add up in signin_hold, which a success clears. SignIn
 * does not wait for a hold itself, so the caller asks HeldSeconds first.
 */
#include "server/AccountStore.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>

#include "platform/core/Log.h"

namespace bh::server {

namespace {
void Wipe(std::string& s) {
  // Zeroing comes before clear, which would only reset the length and leave the characters in the
  // buffer.
  if (!s.empty()) sodium_memzero(s.data(), s.size());
  s.clear();
}

std::string Hex(const unsigned char* b, std::size_t n) {
  static const char D[] = "0123456789abcdef";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    s += D[b[i] >> 4];
    s += D[b[i] & 15];
  }
  return s;
}

/// Tokens and device secrets are long random texts: a fast keyless hash keeps them out of
/// the database in a form nobody can present.
std::string FastHash(const std::string& secret) {
  // Without a salt, equal secrets give equal hashes, which is what lets Authenticate find a token
  // by its hash.
  unsigned char h[32];
  crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), nullptr, 0);
  return Hex(h, sizeof h);
}

// Keeps `first` in front and drops repeats: "a" with {"b", "a", "b"} gives {"a", "b"}.
std::vector<std::string> WithOwner(std::string first, const std::vector<std::string>& more) {
  std::vector<std::string> out{std::move(first)};
  for (const auto& m : more)
    if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
  return out;
}
}  // namespace

// The result carries its own salt and cost figures, so stored hashes still verify after the
// settings change. It is empty when hashing fails, which callers must check.
std::string AccountStore::Hash(const std::string& password) const {
  char out[crypto_pwhash_STRBYTES];
  // Settings below the minimum are raised: 8 MiB of memory becomes 19 MiB, one pass becomes two.
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), std::max(settings_.opsLimit, 2ULL),
                            std::max(settings_.memLimitBytes, std::size_t{19} << 20), crypto_pwhash_ALG_ARGON2ID13) != 0)
    return {};
  return out;
}

IssuedToken AccountStore::Issue(std::vector<std::string> owners) {
  unsigned char raw[32];
  randombytes_buf(raw, sizeof raw);
  // 32 bytes encode to 43 characters; the macro's length includes the closing null.
  char text[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
  sodium_bin2base64(text, sizeof text, raw, sizeof raw, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  sodium_memzero(raw, sizeof raw);
  IssuedToken t;
  t.token = text;
  sodium_memzero(text, sizeof text);
  // The database clock sets the expiry and Authenticate compares against the same clock, so server
  // processes with differing clocks agree.
  PgResult r = pg_.Exec("INSERT INTO token(token_hash, owners, expires_at) VALUES ($1, $2::text[], now() + make_interval(days => $3::int))"
                        " RETURNING floor(extract(epoch FROM expires_at))::bigint",
                        {FastHash(t.token), PgTextArray(owners), std::to_string(settings_.tokenDays)});
  t.expiresAt = r.integer(0, 0);
  // Expired tokens go as new ones come (the expiry index makes it a short scan).
  pg_.Exec("DELETE FROM token WHERE expires_at < now()");
  return t;
}

AccountAnswer AccountStore::CreateUser(const std::string& email, std::string password, const std::vector<std::string>& alsoOwns) {
  AccountAnswer a;
  a.error = CheckSignInInput(email, password, true);
  if (a.error != SignInError::None) {
    Wipe(password);
    return a;
  }
  // Hashed once, ahead of the retries and outside the transaction, since it is slow on purpose.
  std::string hash = Hash(password);
  Wipe(password);
  if (hash.empty()) {
    Log::Error("sign-in: password hashing failed (out of memory)");
    a.error = SignInError::Internal;
    return a;
  }
  const std::string key = SignInAddressKey(email), name = SignInDisplayName(email);
  for (int tries = 0; tries < 3; ++tries) {
    const std::string id = NewSignInUserId();
    try {
      // The account and its first token are written in one transaction, so that neither is stored
      // without the other.
      a = pg_.Transaction("BEGIN", [&] {
        AccountAnswer r;
        pg_.Exec("INSERT INTO account(email, user_id, display_name, password_hash) VALUES ($1, $2, $3, $4)", {key, id, name, hash});
        r.user = {id, name};
        r.token = Issue(WithOwner(id, alsoOwns));
        return r;
      });
      Log::Info("sign-in: account created for user " + id);
      break;
    } catch (const PgError& e) {
      if (!e.uniqueViolation()) throw;
      // Either the address or the user id may have collided, and looking up the address tells
      // which. This also catches two requests racing to register one address, as nothing checks
      // for it beforehand.
      PgResult taken = pg_.Exec("SELECT 1 FROM account WHERE email = $1", {key});
      a = AccountAnswer{};
      a.error = taken.rows() > 0 ? SignInError::EmailAlreadyInUse : SignInError::Internal;
      if (a.error == SignInError::EmailAlreadyInUse) break;
      // A user id that exists already (practically never): draw another.
    }
  }
  Wipe(hash);
  return a;
}

double AccountStore::HeldSeconds(const std::string& email) {
  // A hold that ended 5 seconds ago gives 0, and one with 90 seconds left is reported as 60.
  PgResult held = pg_.Exec("SELECT GREATEST(0, extract(epoch FROM held_until - now()))::float8 FROM signin_hold WHERE email = $1",
                           {SignInAddressKey(email)});
  return held.rows() == 1 ? std::min(60.0, std::stod(held.text(0, 0))) : 0.0;
}

AccountAnswer AccountStore::SignIn(const std::string& email, std::string password, const std::vector<std::string>& alsoOwns) {
  AccountAnswer a;
  a.error = CheckSignInInput(email, password, false);
  if (a.error != SignInError::None) {
    Wipe(password);
    return a;
  }
  const std::string key = SignInAddressKey(email);
  std::string hash;
  {
    PgResult r = pg_.Exec("SELECT user_id, display_name, password_hash FROM account WHERE email = $1", {key});
    if (r.rows() == 1) {
      // Filled in before the password is checked, hence the reset on the failure path below.
      a.user = {r.text(0, 0), r.text(0, 1)};
      hash = r.text(0, 2);
    }
  }
  if (hash.empty()) {
    // Unknown addresses pay for a verification too, so they are not answered faster.
    static const std::string placeholder = Hash("unknown address placeholder");
    if (!placeholder.empty()) {
      const int spent = crypto_pwhash_str_verify(placeholder.c_str(), password.data(), password.size());
      (void)spent;
    }
    a.error = SignInError::UnknownEmail;
  } else if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) != 0) {
    a.error = SignInError::WrongPassword;
  }
  Wipe(password);
  Wipe(hash);
  if (a.error == SignInError::None) {
    pg_.Exec("DELETE FROM signin_hold WHERE email = $1", {key});
    a.token = Issue(WithOwner(a.user.userId, alsoOwns));
    return a;
  }
  a.user = {};
  // Counting in a single statement keeps concurrent failures from overwriting each other's count.
  // A count of 3 becomes 4, or starts again at 1 when the last failure is older than the memory
  // period.
  PgResult f = pg_.Exec(
      "INSERT INTO signin_hold AS h(email, failures, held_until, last_failure) VALUES ($1, 1, now(), now())"
      " ON CONFLICT (email) DO UPDATE SET"
      " failures = CASE WHEN h.last_failure < now() - make_interval(secs => $2::float8) THEN 1 ELSE h.failures + 1 END,"
      " last_failure = now()"
      " RETURNING failures",
      {key, std::to_string(SIGN_IN_FAILURE_MEMORY_SECONDS)});
  // The delay depends on the count just returned, so the hold needs a second statement. The same
  // delay holds back this answer and blocks the next attempt.
  const double delay = SignInFailureDelaySeconds(static_cast<int>(f.integer(0, 0)));
  pg_.Exec("UPDATE signin_hold SET held_until = now() + make_interval(secs => $2::float8) WHERE email = $1", {key, std::to_string(delay)});
  a.answerDelaySeconds = delay;
  return a;
}

std::optional<IssuedToken> AccountStore::Device(const std::string& playerId, const std::string& secret, std::string& refused) {
  const std::string h = FastHash(secret);
  return pg_.Transaction("BEGIN", [&]() -> std::optional<IssuedToken> {
    // Without this check a device could claim an account's user id and get a token for it with no
    // password.
    if (pg_.Exec("SELECT 1 FROM account WHERE user_id = $1", {playerId}).rows() > 0) {
      refused = "this player id belongs to an e-mail account";
      return std::nullopt;
    }
    // The first secret stored for an id wins. Reading it back afterwards treats a first claim, a
    // repeat call and the loser of two simultaneous claims alike.
    pg_.Exec("INSERT INTO device(player_id, secret_hash) VALUES ($1, $2) ON CONFLICT (player_id) DO NOTHING", {playerId, h});
    PgResult r = pg_.Exec("SELECT secret_hash FROM device WHERE player_id = $1", {playerId});
    const std::string stored = r.rows() == 1 ? r.text(0, 0) : std::string();
    // sodium_memcmp takes one length for both sides, so sizes are compared first; that also
    // refuses a missing row.
    if (stored.size() != h.size() || sodium_memcmp(stored.data(), h.data(), h.size()) != 0) {
      refused = "this player id belongs to another device";
      return std::nullopt;
    }
    return Issue({playerId});
  });
}

TokenCheck AccountStore::Authenticate(const std::string& token) {
  TokenCheck c;
  PgResult r = pg_.Exec("SELECT array_to_json(owners)::text, expires_at > now() FROM token WHERE token_hash = $1", {FastHash(token)});
  if (r.rows() != 1) {
    c.problem = "the token is not known";
    return c;
  }
  // PostgreSQL writes true as "t". An expired token gets this answer only until Issue deletes its
  // row; after that it is not known.
  if (r.text(0, 1) != "t") {
    c.problem = "the token has expired";
    return c;
  }
  // With exceptions turned off, a parse failure yields a discarded value, which fails the array
  // test.
  auto owners = nlohmann::json::parse(r.text(0, 0), nullptr, false);
  if (!owners.is_array()) {
    c.problem = "the token is not known";
    return c;
  }
  for (const auto& o : owners)
    if (o.is_string()) c.caller.owners.push_back(o.get<std::string>());
  return c;
}

}  // namespace bh::server
