#pragma once
// The embedded sign-in service: accounts in a SQLite file of their own, passwords kept only
// as argon2id hashes. Answers come on the main loop after the configured latency; failed
// sign-ins for one address hold that address for a growing delay.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/services/SignInService.h"

struct sqlite3;

namespace bh {

class SqliteSignInService final : public ISignInService, public std::enable_shared_from_this<SqliteSignInService> {
 public:
  /// Schedules `fn` on the main loop `delaySeconds` from now (World::Post).
  using Poster = std::function<void(std::function<void()> fn, float delaySeconds)>;
  /// Test hook: every call answers Unavailable, or no call is ever answered.
  enum class Fault { None, Fail, NeverAnswer };
  struct Options {
    float latencySeconds = 0.0f;
    /// Seconds on the clock the poster's delays run on; a steady clock when empty.
    std::function<double()> clock;
    /// argon2id cost; raised to at least 2 passes and 19 MiB.
    unsigned long long opsLimit = 2;
    std::size_t memLimitBytes = std::size_t{64} << 20;
    Fault fault = Fault::None;
  };
  static constexpr unsigned long long MIN_OPS_LIMIT = 2;
  static constexpr std::size_t MIN_MEM_LIMIT_BYTES = std::size_t{19} << 20;
  /// Failures of one address are forgotten this long after the last one.
  static constexpr double FAILURE_MEMORY_SECONDS = SIGN_IN_FAILURE_MEMORY_SECONDS;

  /// Opens (or creates) the file; ":memory:" keeps the accounts in memory. A file that is not
  /// an account store makes the service unavailable and is left untouched.
  SqliteSignInService(const std::filesystem::path& file, Poster post, Options options);
  ~SqliteSignInService() override;
  SqliteSignInService(const SqliteSignInService&) = delete;
  SqliteSignInService& operator=(const SqliteSignInService&) = delete;

  [[nodiscard]] bool available() const noexcept { return db_ != nullptr; }
  [[nodiscard]] const std::string& status() const noexcept { return status_; }
  void SetFault(Fault f) noexcept { options_.fault = f; }

  /// How long an address is held after its `failures`-th failure in a row: none after the
  /// first, then 1 s doubling up to 60 s.
  [[nodiscard]] static double FailureDelaySeconds(int failures) noexcept;

  void CreateUser(std::string_view email, std::string_view password, SignInCallback done) override;
  void SignIn(std::string_view email, std::string_view password, SignInCallback done) override;

 private:
  struct Throttle {
    int failures = 0;
    double heldUntil = 0.0;
    double lastFailure = 0.0;
  };
  double Now() const { return options_.clock(); }
  /// Answers `r` on the main loop `delay` seconds from now.
  void Answer(SignInCallback done, SignInResult r, float delay);
  bool Faulted(const SignInCallback& done);
  void FinishCreate(const std::string& email, const std::string& displayName, std::string password, const SignInCallback& done);
  void Attempt(const std::string& email, std::string password, const SignInCallback& done);
  bool Open(const std::filesystem::path& file);
  std::string Hash(const std::string& password);

  sqlite3* db_ = nullptr;
  Poster post_;
  Options options_;
  std::string status_;
  std::string dummyHash_;  ///< verified against for unknown addresses, so they cost as much as known ones
  std::map<std::string, Throttle> throttle_;
};

}  // namespace bh
