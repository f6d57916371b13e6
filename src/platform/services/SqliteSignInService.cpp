// Storage: table account(email PRIMARY KEY, user_id UNIQUE, display_name, password_hash,
// created_at). Addresses are stored lower-cased (only ASCII addresses are accepted), so the
// primary key compares them case-insensitively. Hashing runs on the main loop when the
// answer is due: one argon2id computation per call.
#include "platform/services/SqliteSignInService.h"

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/services/SqliteStatement.h"

namespace bh {

namespace fs = std::filesystem;

namespace {

using Stmt = SqliteStatement;

// A steady clock, so changing the system time neither shortens nor lengthens a hold. Its values
// mean nothing outside this run.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// clear() alone would leave the characters in memory, and an ordinary fill before it could be
// optimised away; sodium_memzero is not.
void Wipe(std::string& s) {
  if (!s.empty()) sodium_memzero(s.data(), s.size());
  s.clear();
}

SignInResult Failure(SignInError e) { return SignInResult{e, SignInErrorMessage(e), {}}; }
}  // namespace

double SqliteSignInService::FailureDelaySeconds(int failures) noexcept { return SignInFailureDelaySeconds(failures); }

SqliteSignInService::SqliteSignInService(const fs::path& file, Poster post, Options options)
    : post_(std::move(post)), options_(std::move(options)) {
  if (!options_.clock) options_.clock = SteadySeconds;
  // Options may make hashing more costly but cannot take it below the minimum.
  options_.opsLimit = std::max(options_.opsLimit, MIN_OPS_LIMIT);
  options_.memLimitBytes = std::max(options_.memLimitBytes, MIN_MEM_LIMIT_BYTES);
  // sodium_init returns 1 when the library was already started, so just a negative result is a
  // failure.
  if (sodium_init() < 0) {
    status_ = "UnavailableOther: the crypto library cannot start";
  } else if (Open(file)) {
    status_ = "Available";
    return;
  }
  // Reached when the library or the file failed. Closing and clearing the handle makes the service
  // unavailable, and Faulted then answers calls with that error.
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  Log::Error("sign-in service " + file.string() + " is unavailable: " + status_ + " (the file is left as it is)");
}

SqliteSignInService::~SqliteSignInService() {
  if (db_) sqlite3_close(db_);
  Wipe(dummyHash_);
}

// The health and table checks come before the first statement that writes, so a file refused by
// them keeps its contents.
bool SqliteSignInService::Open(const fs::path& file) {
  const bool memory = file.string() == ":memory:";
  std::error_code ec;
  const bool existed = memory || fs::exists(file, ec);
  if (!existed && file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  int flags = SQLITE_OPEN_READWRITE | (existed ? 0 : SQLITE_OPEN_CREATE);
  if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    status_ = std::string("UnavailableOther: cannot open (") + (db_ ? sqlite3_errmsg(db_) : "out of memory") + ")";
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  {
    Stmt st(db_, "PRAGMA quick_check");
    std::string t = st.s && sqlite3_step(st.s) == SQLITE_ROW ? st.Text(0) : std::string(sqlite3_errmsg(db_));
    if (t != "ok") {
      status_ = "UnavailableCorrupt: " + t;
      return false;
    }
  }
  {
    Stmt st(db_, "SELECT name FROM sqlite_master WHERE type = 'table'");
    // An empty database has no tables, passes this loop and gets its schema below; a single table
    // of another name is enough to refuse the file.
    while (st.s && sqlite3_step(st.s) == SQLITE_ROW)
      if (st.Text(0) != "account") {
        status_ = "UnavailableCorrupt: not an account store";
        return false;
      }
  }
  char* err = nullptr;
  // Runs the statements in order and stops at the first that fails.
  if (sqlite3_exec(db_,
                   "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                   "CREATE TABLE IF NOT EXISTS account (email TEXT PRIMARY KEY, user_id TEXT NOT NULL UNIQUE,"
                   " display_name TEXT NOT NULL, password_hash TEXT NOT NULL, created_at INTEGER NOT NULL) WITHOUT ROWID",
                   nullptr, nullptr, &err) != SQLITE_OK) {
    status_ = std::string("UnavailableOther: ") + (err ? err : "cannot set up the file");
    sqlite3_free(err);
    return false;
  }
  return true;
}

// True means the call has been dealt with and the caller must return at once. The callback is
// copied, not moved, so on false the caller still owns a usable one.
bool SqliteSignInService::Faulted(const SignInCallback& done) {
  // Tested first, so this setting leaves the callback uncalled even when the database is
  // unavailable.
  if (options_.fault == Fault::NeverAnswer) return true;
  if (options_.fault == Fault::Fail || !available()) {
    Answer(done, Failure(SignInError::Unavailable), options_.latencySeconds);
    return true;
  }
  return false;
}

// The task owns the callback and the result and does not refer to the service, so the answer
// arrives even if the service has been destroyed by then.
void SqliteSignInService::Answer(SignInCallback done, SignInResult r, float delay) {
  if (!done) return;
  post_([done = std::move(done), r = std::move(r)] { done(r); }, delay);
}

// The result holds the algorithm, the limits and a random salt beside the hash, so verifying needs
// no other data, and equal passwords give different strings. Empty means that hashing failed.
std::string SqliteSignInService::Hash(const std::string& password) {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), options_.opsLimit, options_.memLimitBytes,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    Log::Error("sign-in service: password hashing failed (out of memory)");
    return {};
  }
  return out;
}

// Bad input is answered without hashing. Everything else is copied into the task, because the
// views may point at text that is gone when it runs; mutable lets the task move its password on
// instead of copying it again.
void SqliteSignInService::CreateUser(std::string_view email, std::string_view password, SignInCallback done) {
  if (Faulted(done)) return;
  const SignInError e = CheckSignInInput(email, password, true);
  if (e != SignInError::None) {
    Answer(std::move(done), Failure(e), options_.latencySeconds);
    return;
  }
  std::weak_ptr<SqliteSignInService> self = weak_from_this();
  post_([self, email = SignInAddressKey(email), name = SignInDisplayName(email),
         pw = std::string(password), done = std::move(done)]() mutable {
    if (auto s = self.lock()) s->FinishCreate(email, name, std::move(pw), done);
  }, options_.latencySeconds);
}

void SqliteSignInService::FinishCreate(const std::string& email, const std::string& displayName, std::string password,
                                       const SignInCallback& done) {
  std::string hash = Hash(password);
  // The plain password is not needed once it is hashed, so it is wiped before the database work
  // and on the failure path too.
  Wipe(password);
  if (hash.empty()) {
    if (done) done(Failure(SignInError::Internal));
    return;
  }
  SignInResult r;
  for (int tries = 0; tries < 3; ++tries) {
    const std::string id = NewSignInUserId();
    Stmt st(db_, "INSERT INTO account(email, user_id, display_name, password_hash, created_at) VALUES(?1, ?2, ?3, ?4, ?5)");
    st.Bind(1, email);
    st.Bind(2, id);
    st.Bind(3, displayName);
    st.Bind(4, hash);
    sqlite3_bind_int64(st.s, 5, std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    const int rc = sqlite3_step(st.s);
    if (rc == SQLITE_DONE) {
      r.user = {id, displayName};
      Log::Info("sign-in service: account created for user " + id);
      break;
    }
    // The insert itself finds a taken address, so there is no gap between a lookup and the write.
    // The extended code tells the two keys apart: email is the primary key, user_id has the
    // separate UNIQUE constraint.
    const bool emailTaken = sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_PRIMARYKEY;
    if (emailTaken || sqlite3_extended_errcode(db_) != SQLITE_CONSTRAINT_UNIQUE) {
      if (!emailTaken) Log::Error("sign-in service: cannot store the account: " + std::string(sqlite3_errmsg(db_)));
      r = Failure(emailTaken ? SignInError::EmailAlreadyInUse : SignInError::Internal);
      break;
    }
    // A user id that exists already (practically never): draw another.
    r = Failure(SignInError::Internal);
  }
  Wipe(hash);
  if (done) done(r);
}

// An address with recent failures is held back, whether or not an account exists for it. The
// attempt is queued for the end of the hold rather than refused.
void SqliteSignInService::SignIn(std::string_view email, std::string_view password, SignInCallback done) {
  if (Faulted(done)) return;
  if (const SignInError e = CheckSignInInput(email, password, false); e != SignInError::None) {
    Answer(std::move(done), Failure(e), options_.latencySeconds);
    return;
  }
  std::string key = SignInAddressKey(email);
  double wait = 0.0;
  // Held until 108 with the clock at 105 gives a wait of 3; with a latency of 0.5 the attempt runs
  // 3.5 seconds from now. A hold that has passed gives 0.
  if (auto it = throttle_.find(key); it != throttle_.end()) wait = std::max(0.0, it->second.heldUntil - Now());
  std::weak_ptr<SqliteSignInService> self = weak_from_this();
  post_([self, key, pw = std::string(password), done = std::move(done)]() mutable {
    if (auto s = self.lock()) s->Attempt(key, std::move(pw), done);
  }, options_.latencySeconds + static_cast<float>(wait));
}

void SqliteSignInService::Attempt(const std::string& email, std::string password, const SignInCallback& done) {
  const double now = Now();
  auto held = throttle_.find(email);
  // Of two attempts queued for the same moment, the first may fail and set a new hold; the second
  // then goes back into the queue. The small margin absorbs rounding when the wait is turned into
  // a float.
  if (held != throttle_.end() && held->second.heldUntil > now + 1e-6) {
    // Another failure moved the hold on since this attempt was queued: wait for it too.
    std::weak_ptr<SqliteSignInService> self = weak_from_this();
    post_([self, email, pw = std::move(password), done]() mutable {
      if (auto s = self.lock()) s->Attempt(email, std::move(pw), done);
    }, static_cast<float>(held->second.heldUntil - now));
    return;
  }
  SignInResult r;
  std::string hash;
  {
    Stmt st(db_, "SELECT user_id, display_name, password_hash FROM account WHERE email = ?1");
    st.Bind(1, email);
    if (sqlite3_step(st.s) == SQLITE_ROW) {
      r.user = {st.Text(0), st.Text(1)};
      hash = st.Text(2);
    }
  }
  // An empty hash stands for no account: FinishCreate does not store one, so a found row has text
  // here.
  if (hash.empty()) {
    // Unknown addresses pay for a verification too, so they are not answered faster.
    if (dummyHash_.empty()) dummyHash_ = Hash("unknown address placeholder");
    // The placeholder is hashed once with the same limits as real passwords and then kept. It is
    // empty when hashing failed, and there is nothing to verify against in that case.
    if (!dummyHash_.empty()) {
      const int spent = crypto_pwhash_str_verify(dummyHash_.c_str(), password.data(), password.size());
      (void)spent;
    }
    r = Failure(SignInError::UnknownEmail);
  } else if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) != 0) {
    r = Failure(SignInError::WrongPassword);
  }
  Wipe(password);
  Wipe(hash);
  if (r.ok()) {
    // A success clears the count, so the next mistake starts from one failure again. The answer
    // goes out directly, since the latency has already passed.
    throttle_.erase(email);
    if (done) done(r);
    return;
  }
  // Runs before this address is looked up, so its own record is dropped too when it is old enough
  // and the count starts afresh. It also keeps the map from holding on to addresses that are no
  // longer tried.
  for (auto it = throttle_.begin(); it != throttle_.end();)  // forget old failures
    it = now - it->second.lastFailure > FAILURE_MEMORY_SECONDS ? throttle_.erase(it) : std::next(it);
  Throttle& t = throttle_[email];
  ++t.failures;
  t.lastFailure = now;
  const double delay = FailureDelaySeconds(t.failures);
  // The answer and the hold end together. With now = 100 and a delay of 2, the failure is reported
  // at 102, and a SignIn for the same address made at 101 waits 1 second on top of the latency.
  t.heldUntil = now + delay;
  Answer(done, std::move(r), static_cast<float>(delay));
}

}  // namespace bh
