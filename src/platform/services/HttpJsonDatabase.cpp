// A call with a refused key is refused here, logged, and never sent (as the embedded
// database refuses it); the server checks every key again. Failed reads do not call back,
// failed writes answer their error text, and nothing is retried behind the game's back but a
// request whose token had expired.
#include "platform/services/HttpJsonDatabase.h"

#include <sodium.h>

#include <chrono>

#include "platform/core/Log.h"
#include "platform/services/DatabasePath.h"
#include "platform/services/DbTree.h"
#include "platform/services/ServerConnection.h"

namespace bh {

using nlohmann::json;

namespace {
/// Reads on the wire at once: a screen that asks for many nodes (the stage list's stars)
/// must not take every worker of the server, nor wait behind its own connections.
constexpr int MAX_READS_IN_FLIGHT = 4;
}  // namespace

HttpJsonDatabase::HttpJsonDatabase(std::shared_ptr<ServerConnection> server, std::function<std::string()> currentPlayer)
    : server_(std::move(server)), currentPlayer_(std::move(currentPlayer)) {}

std::string HttpJsonDatabase::Address() const { return server_->Address(); }

std::string HttpJsonDatabase::Target(const DbPath& path) {
  std::string t = "/v1/db";
  for (const auto& k : path) t += "/" + ServerConnection::Escape(k);
  return path.empty() ? t + "/" : t;
}

std::string HttpJsonDatabase::QueryString(const DbQuery& q) {
  std::string s = "?orderBy=" + ServerConnection::Escape(q.orderByChild);
  if (q.equalTo) s += "&equalTo=" + ServerConnection::Escape(q.equalTo->dump());
  if (q.limitToFirst) s += "&limitToFirst=" + std::to_string(*q.limitToFirst);
  if (q.limitToLast) s += "&limitToLast=" + std::to_string(*q.limitToLast);
  return s;
}

std::string HttpJsonDatabase::OwnerOf(const DbPath& p) const {
  // The server lets a player write its own record and its own ranking entries only.
  if (p.size() >= 2 && p[0] == "Player") return p[1];
  if (p.size() >= 4 && p[0] == "Ranking") return p[3];
  return currentPlayer_ ? currentPlayer_() : std::string();
}

void HttpJsonDatabase::CheckAvailability(DbAvailabilityCallback done) {
  if (!done) return;
  server_->Send("GET", "/v1/health", std::nullopt, {}, [done = std::move(done)](const ServerConnection::Response& r) {
    if (r.ok()) {
      done(true, "Available");
      return;
    }
    done(false, (r.transport.empty() ? "UnavailableServer: " : "UnavailableNetwork: ") + r.Describe());
  });
}

std::string HttpJsonDatabase::NewKey(const DbPath& parent) {
  if (!CheckDbPath(parent, "new key") || sodium_init() < 0) return {};
  // Made here in the embedded form: the time, then a counter that starts at random in each
  // millisecond, so this device's keys sort by creation and other devices' keys do not
  // collide with them.
  using namespace std::chrono;
  const long long now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  if (now > lastKeyMs_) {
    lastKeyMs_ = now;
    randombytes_buf(&keyCounter_, sizeof keyCounter_);
    keyCounter_ >>= 1;  // room to count up
  } else {
    ++keyCounter_;
  }
  return FreshDbKey(static_cast<unsigned long long>(lastKeyMs_), keyCounter_);
}

namespace {
/// A read's or a query's answer: {"exists", "value", "children": [[key, value]...]}.
std::optional<DataSnapshot> SnapshotOf(const DbPath& path, const json& body) {
  if (!body.is_object() || !body.contains("children") || !body["children"].is_array()) return std::nullopt;
  DataSnapshot snap;
  snap.key = path.empty() ? std::string() : path.back();
  snap.exists = body.value("exists", false) == true;
  snap.value = snap.exists ? body.value("value", json()) : json();
  for (const auto& row : body["children"]) {
    if (!row.is_array() || row.size() != 2 || !row[0].is_string()) return std::nullopt;
    snap.children.emplace_back(row[0].get<std::string>(), row[1]);
  }
  return snap;
}
}  // namespace

void HttpJsonDatabase::Enqueue(bool write, std::function<void(std::function<void()> finished)> start) {
  queue_.push_back(Op{write, std::move(start)});
  StartReady();
}

void HttpJsonDatabase::StartReady() {
  while (!queue_.empty()) {
    Op& front = queue_.front();
    if (writeRunning_ || (front.write && running_ > 0) || running_ >= MAX_READS_IN_FLIGHT) return;
    Op op = std::move(front);
    queue_.pop_front();
    ++running_;
    writeRunning_ = op.write;
    std::weak_ptr<HttpJsonDatabase> self = weak_from_this();
    const bool write = op.write;
    op.start([self, write] {
      auto s = self.lock();
      if (!s) return;
      --s->running_;
      if (write) s->writeRunning_ = false;
      s->StartReady();
    });
  }
}

void HttpJsonDatabase::Write(std::string method, const DbPath& at, std::optional<json> body, std::string owner,
                             DbWriteCallback done) {
  std::weak_ptr<HttpJsonDatabase> self = weak_from_this();
  const std::string where = DbPathText(at);
  Enqueue(true, [self, method = std::move(method), target = Target(at), body = std::move(body), owner = std::move(owner),
                 where, done = std::move(done)](std::function<void()> finished) {
    auto s = self.lock();
    if (!s) return;
    s->server_->SendAs(owner, method, target, body, [where, done, finished](const ServerConnection::Response& r) {
      if (r.ok()) {
        if (done) done({});
      } else {
        Log::Error("database write " + where + " failed: " + r.Describe());
        if (done) done("write failed: " + r.Describe());
      }
      finished();
    });
  });
}

void HttpJsonDatabase::Set(const DbPath& path, json value, DbWriteCallback done) {
  if (!CheckDbPath(path, "write")) return;
  if (!DbValueKeysValid(value)) {
    Log::Error("database write refused: invalid key inside the value for " + DbPathText(path));
    return;
  }
  Write("PUT", path, std::move(value), OwnerOf(path), std::move(done));
}

void HttpJsonDatabase::Remove(const DbPath& path, DbWriteCallback done) {
  if (!CheckDbPath(path, "write")) return;
  Write("DELETE", path, std::nullopt, OwnerOf(path), std::move(done));
}

void HttpJsonDatabase::Update(std::vector<std::pair<DbPath, json>> entries, DbWriteCallback done) {
  json updates = json::array();
  for (auto& [p, v] : entries) {
    if (!CheckDbPath(p, "write")) return;
    if (!DbValueKeysValid(v)) {
      Log::Error("database write refused: invalid key inside the value for " + DbPathText(p));
      return;
    }
    updates.push_back(json{{"path", p}, {"value", std::move(v)}});
  }
  const std::string owner = entries.empty() ? OwnerOf({}) : OwnerOf(entries.front().first);
  std::weak_ptr<HttpJsonDatabase> self = weak_from_this();
  Enqueue(true, [self, body = json{{"updates", std::move(updates)}}, owner, done = std::move(done)](
                    std::function<void()> finished) {
    auto s = self.lock();
    if (!s) return;
    s->server_->SendAs(owner, "PATCH", "/v1/db", body, [done, finished](const ServerConnection::Response& r) {
      if (r.ok()) {
        if (done) done({});
      } else {
        Log::Error("database update failed, nothing applied: " + r.Describe());
        if (done) done("write failed: " + r.Describe());
      }
      finished();
    });
  });
}

void HttpJsonDatabase::Get(const DbPath& path, DbReadCallback done) {
  if (!CheckDbPath(path, "read") || !done) return;
  // A player record is readable by its owner only; rankings by everybody.
  const std::string owner = path.size() >= 2 && path[0] == "Player" ? path[1]
                            : !path.empty() && path[0] == "Ranking"  ? std::string()
                                                                      : OwnerOf({});
  std::weak_ptr<HttpJsonDatabase> self = weak_from_this();
  Enqueue(false, [self, path, owner, done = std::move(done)](std::function<void()> finished) {
    auto s = self.lock();
    if (!s) return;
    s->server_->SendAs(owner, "GET", Target(path), std::nullopt, [path, done, finished](const ServerConnection::Response& r) {
      if (auto snap = r.ok() ? SnapshotOf(path, r.body) : std::nullopt) done(*snap);
      else Log::Error("database read " + DbPathText(path) + " failed: " + r.Describe());
      finished();
    });
  });
}

void HttpJsonDatabase::Query(const DbPath& path, const DbQuery& query, DbReadCallback done) {
  if (!CheckDbPath(path, "query") || !done) return;
  DbPath by;
  if (const std::string why = CheckDbQuery(query, by); !why.empty()) {
    Log::Error("database query refused: " + why);
    return;
  }
  const std::string owner = !path.empty() && path[0] == "Ranking" ? std::string() : OwnerOf({});
  std::weak_ptr<HttpJsonDatabase> self = weak_from_this();
  Enqueue(false, [self, path, owner, target = Target(path) + QueryString(query),
                  done = std::move(done)](std::function<void()> finished) {
    auto s = self.lock();
    if (!s) return;
    s->server_->SendAs(owner, "GET", target, std::nullopt, [path, done, finished](const ServerConnection::Response& r) {
      if (auto snap = r.ok() ? SnapshotOf(path, r.body) : std::nullopt) done(*snap);
      else Log::Error("database query " + DbPathText(path) + " failed: " + r.Describe());
      finished();
    });
  });
}

}  // namespace bh
