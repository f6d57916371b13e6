#pragma once
// The JSON database on brindlehop-server: each call is one HTTP request, answered on the
// main loop on a later frame. Writes are sent one after another in the order they were made,
// and a read waits for the writes made before it, so the game sees the order the embedded
// database gives. A write is made as the player it belongs to (the token of that id).
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/JsonDatabase.h"

namespace bh {

class ServerConnection;

class HttpJsonDatabase final : public IJsonDatabase, public std::enable_shared_from_this<HttpJsonDatabase> {
 public:
  /// `currentPlayer` answers the device's player id (the owner of writes whose path names none).
  HttpJsonDatabase(std::shared_ptr<ServerConnection> server, std::function<std::string()> currentPlayer);

  [[nodiscard]] ServerConnection& server() noexcept { return *server_; }
  /// Calls not answered yet.
  [[nodiscard]] bool busy() const noexcept { return !queue_.empty() || running_ > 0; }

  void CheckAvailability(DbAvailabilityCallback done) override;
  [[nodiscard]] std::string Address() const override;
  [[nodiscard]] std::string NewKey(const DbPath& parent) override;
  void Set(const DbPath& path, nlohmann::json value, DbWriteCallback done = {}) override;
  void Update(std::vector<std::pair<DbPath, nlohmann::json>> entries, DbWriteCallback done = {}) override;
  void Remove(const DbPath& path, DbWriteCallback done = {}) override;
  void Get(const DbPath& path, DbReadCallback done) override;
  void Query(const DbPath& path, const DbQuery& query, DbReadCallback done) override;

  /// The request target of a node ("/v1/db/Player/abc").
  [[nodiscard]] static std::string Target(const DbPath& path);
  /// The query string of a query ("?orderBy=score&limitToLast=3").
  [[nodiscard]] static std::string QueryString(const DbQuery& query);

 private:
  struct Op {
    bool write = false;
    /// Starts the request; calls `finished` once its answer has been handed on.
    std::function<void(std::function<void()> finished)> start;
  };
  void Enqueue(bool write, std::function<void(std::function<void()> finished)> start);
  void StartReady();
  void Write(std::string method, const DbPath& at, std::optional<nlohmann::json> body, std::string owner,
             DbWriteCallback done);
  [[nodiscard]] std::string OwnerOf(const DbPath& path) const;

  std::shared_ptr<ServerConnection> server_;
  std::function<std::string()> currentPlayer_;
  std::deque<Op> queue_;
  int running_ = 0;
  bool writeRunning_ = false;
  long long lastKeyMs_ = 0;
  unsigned long long keyCounter_ = 0;
};

}  // namespace bh
