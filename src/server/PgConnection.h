#pragma once
// One connection to PostgreSQL through libpq. Every statement is parameterised: keys and
// values travel as parameters, never inside the SQL text.
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace bh::server {

/// A failed statement; `sqlState` is PostgreSQL's five-character code ("" when the
/// connection itself failed).
class PgError : public std::runtime_error {
 public:
  PgError(std::string sqlState, const std::string& message) : std::runtime_error(message), sqlState_(std::move(sqlState)) {}
  [[nodiscard]] const std::string& sqlState() const noexcept { return sqlState_; }
  /// The connection is gone (the server may be restarting): the request can be answered 503.
  [[nodiscard]] bool connectionLost() const noexcept { return sqlState_.empty() || sqlState_.rfind("08", 0) == 0 || sqlState_.rfind("57P", 0) == 0; }
  /// Two transactions collided (a deadlock or a serialization failure): run it again.
  [[nodiscard]] bool retryable() const noexcept { return sqlState_ == "40001" || sqlState_ == "40P01"; }
  [[nodiscard]] bool uniqueViolation() const noexcept { return sqlState_ == "23505"; }

 private:
  std::string sqlState_;
};

class PgResult {
 public:
  explicit PgResult(pg_result* r) : r_(r) {}
  PgResult(PgResult&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
  PgResult& operator=(PgResult&&) = delete;
  ~PgResult();
  [[nodiscard]] int rows() const;
  [[nodiscard]] bool null(int row, int col) const;
  [[nodiscard]] std::string text(int row, int col) const;
  [[nodiscard]] long long integer(int row, int col) const;

 private:
  pg_result* r_;
};

/// A parameter: text, or SQL NULL.
using PgParam = std::optional<std::string>;

class PgConnection {
 public:
  /// Connects; throws PgError when PostgreSQL cannot be reached. `conninfo` is a libpq
  /// connection string or URI; it is never logged or put into an error text.
  explicit PgConnection(const std::string& conninfo);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  /// Still connected (also notices a connection PostgreSQL has closed since the last use).
  [[nodiscard]] bool healthy() const;
  /// Runs one statement with text parameters ($1, $2, ...); throws PgError on failure.
  PgResult Exec(const char* sql, const std::vector<PgParam>& params = {});
  /// Runs `body` inside one transaction; commits, or rolls back and rethrows. A deadlock or
  /// serialization failure runs the body again (a few times).
  template <class Fn>
  auto Transaction(const char* begin, Fn&& body) -> decltype(body()) {
    for (int attempt = 0;; ++attempt) {
      Exec(begin);
      try {
        if constexpr (std::is_void_v<decltype(body())>) {
          body();
          Exec("COMMIT");
          return;
        } else {
          auto r = body();
          Exec("COMMIT");
          return r;
        }
      } catch (const PgError& e) {
        RollbackQuietly();
        if (!e.retryable() || attempt >= 4) throw;
      } catch (...) {
        RollbackQuietly();
        throw;
      }
    }
  }

 private:
  void RollbackQuietly() noexcept;
  pg_conn* c_ = nullptr;
};

/// Where `conninfo` points, without user name or password (safe to log).
[[nodiscard]] std::string DescribeConninfo(const std::string& conninfo);

/// A text array parameter in PostgreSQL's literal form ({"a","b"}), quoting every element.
[[nodiscard]] std::string PgTextArray(const std::vector<std::string>& items);

}  // namespace bh::server
