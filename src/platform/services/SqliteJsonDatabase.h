#pragma once
// The embedded JSON database: the tree kept in one SQLite file, one row per leaf. Writes
// are applied when their answer is due (as a remote server would apply them), each in one
// transaction; the ones still in flight are applied when the database is closed.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/JsonDatabase.h"

struct sqlite3;

namespace bh {

class SqliteJsonDatabase final : public IJsonDatabase, public std::enable_shared_from_this<SqliteJsonDatabase> {
 public:
  /// Schedules `fn` on the main loop `delaySeconds` from now (World::Post).
  using Poster = std::function<void(std::function<void()> fn, float delaySeconds)>;
  struct Options {
    bool readOnly = false;        ///< tools: never create or write the file
    float latencySeconds = 0.0f;  ///< game seconds until an answer arrives
    std::function<long long()> clockMs;  ///< wall clock for fresh keys; the system clock when empty
  };

  /// Opens (or creates) the file; ":memory:" keeps the tree in memory. A file that cannot be
  /// read as this database makes the database unavailable and is left untouched.
  SqliteJsonDatabase(const std::filesystem::path& file, Poster post, Options options);
  SqliteJsonDatabase(const std::filesystem::path& file, Poster post) : SqliteJsonDatabase(file, std::move(post), Options{}) {}
  ~SqliteJsonDatabase() override;
  SqliteJsonDatabase(const SqliteJsonDatabase&) = delete;
  SqliteJsonDatabase& operator=(const SqliteJsonDatabase&) = delete;

  [[nodiscard]] bool available() const noexcept { return db_ != nullptr; }
  /// "Available", or why the database cannot be used.
  [[nodiscard]] const std::string& status() const noexcept { return status_; }
  /// Latency of the answers to calls made from now on (tests use it to reorder answers).
  void SetLatency(float seconds) noexcept { options_.latencySeconds = seconds; }
  /// Applies every write issued and not yet applied.
  void Flush();

  void CheckAvailability(DbAvailabilityCallback done) override;
  [[nodiscard]] std::string Address() const override;
  [[nodiscard]] std::string NewKey(const DbPath& parent) override;
  void Set(const DbPath& path, nlohmann::json value, DbWriteCallback done = {}) override;
  void Update(std::vector<std::pair<DbPath, nlohmann::json>> entries, DbWriteCallback done = {}) override;
  void Remove(const DbPath& path, DbWriteCallback done = {}) override;
  void Get(const DbPath& path, DbReadCallback done) override;
  void Query(const DbPath& path, const DbQuery& query, DbReadCallback done) override;

  // At once, without the main loop (tools, and the delivery of the answers above).
  [[nodiscard]] std::optional<DataSnapshot> ReadNow(const DbPath& path) const;
  [[nodiscard]] std::optional<DataSnapshot> QueryNow(const DbPath& path, const DbQuery& query) const;
  /// All entries or none; false (logged) when refused or failed.
  bool UpdateNow(const std::vector<std::pair<DbPath, nlohmann::json>>& entries);

 private:
  struct PendingWrite {
    std::vector<std::pair<DbPath, nlohmann::json>> entries;
    DbWriteCallback done;
  };
  bool Open(const std::filesystem::path& file);
  bool Usable(std::string_view operation) const;
  void Enqueue(std::vector<std::pair<DbPath, nlohmann::json>> entries, DbWriteCallback done);
  void ApplyPending(long long id);
  bool Exec(const char* sql) const;

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  Poster post_;
  Options options_;
  std::string status_;
  std::map<long long, PendingWrite> pending_;
  long long nextWrite_ = 0;
};

}  // namespace bh
