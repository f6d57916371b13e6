/*
 * Turns HTTP requests into checked reads, writes and account calls on a tree stored in PostgreSQL,
 * and answers in JSON. Handle leases a connection and puts it in a thread-local slot; Route splits
 * the raw target and picks a method, which checks the input before it touches the data. Helpers
 * refuse by throwing ApiError, and Handle turns that and database failures into a status and an
 * error body. Ranking writes pass a replay check that gives the connection back while it waits, so
 * later code must call Pg() again. RunServer shares one Api among the listener's threads.
 */
#include "server/HttpApi.h"

#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "platform/core/Log.h"
#include "platform/services/DatabasePath.h"
#include "platform/services/DbTree.h"
#include "server/AccessRules.h"
#include "server/AccountStore.h"
#include "server/EntryVerification.h"
#include "server/PgPool.h"
#include "server/PgTree.h"
#include "server/RankingMerge.h"

namespace bh::server {

using nlohmann::json;

namespace {

// Write applies this to path length plus value depth: under a path of 4 keys a value may nest 60
// levels. ParseBody applies it earlier, to the text, so recursive walks such as Depth meet bounded
// input.
constexpr int MAX_DEPTH = 64;
constexpr std::size_t MAX_PATH_KEYS = 32;
constexpr std::size_t MAX_UPDATE_ENTRIES = 1000;

/// A refused request: answered with `status` and {"error": code, "message": message}.
struct ApiError {
  int status;
  std::string code;
  std::string message;
};

// May be thrown inside a transaction's lambda or the JSON parser's callback. ApiError does not
// derive from std::exception, so Handle needs its own catch for it.
[[noreturn]] void Fail(int status, std::string code, std::string message) { throw ApiError{status, std::move(code), std::move(message)}; }

void Answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}
void AnswerError(httplib::Response& res, const ApiError& e) {
  Answer(res, e.status, json{{"error", e.code}, {"message", e.message}});
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
/// Percent-decoding only ("+" stays "+"); false on a broken escape.
bool PercentDecode(std::string_view in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    // Two characters must follow the sign: in "%4" both i + 2 and the size are 2, so it is
    // refused, while "%41" gives 4 * 16 + 1 = 65, the letter A.
    if (i + 2 >= in.size()) return false;
    const int hi = HexDigit(in[i + 1]), lo = HexDigit(in[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// Shortens a client's key for an error message: at most its first 64 bytes, with control
// characters shown as '?'.
std::string Shown(const std::string& key) {
  std::string s;
  for (unsigned char c : key.substr(0, 64)) s += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  return s;
}

void CheckPath(const DbPath& path) {
  if (path.size() > MAX_PATH_KEYS) Fail(400, "BadPath", "the path has more than 32 keys");
  for (const auto& k : path)
    if (!IsValidDbKey(k)) Fail(400, "BadPath", "invalid key \"" + Shown(k) + "\" in the path");
}

/// The raw request target split into its decoded path segments and query parameters.
struct Target {
  std::vector<std::string> segments;
  std::map<std::string, std::string> params;
};
// Splits on '/' before decoding, so "%2F" becomes part of a key instead of a separator:
// "/v1/db/a%2Fb" gives "v1", "db" and "a/b". A parameter given twice is refused, so neither value
// wins silently.
Target ParseTarget(const std::string& raw) {
  Target t;
  const auto q = raw.find('?');
  const std::string_view path = std::string_view(raw).substr(0, q);
  std::size_t i = 0;
  if (path.empty() || path[0] != '/') Fail(400, "BadRequest", "the request target is not a path");
  while (i < path.size()) {
    const std::size_t start = i + 1;
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string seg;
    if (!PercentDecode(path.substr(start, end - start), seg)) Fail(400, "BadPath", "a broken percent escape in the path");
    t.segments.push_back(std::move(seg));
    i = end;
  }
  // "/v1/db/" names the root; anywhere else an empty segment is an empty (refused) key.
  if (t.segments.size() == 3 && t.segments.back().empty()) t.segments.pop_back();
  if (q != std::string::npos) {
    std::string_view query = std::string_view(raw).substr(q + 1);
    while (!query.empty()) {
      const auto amp = query.find('&');
      const std::string_view pair = query.substr(0, amp);
      const auto eq = pair.find('=');
      std::string name, value;
      // The value is optional: "a" and "a=" both store an empty one. A pair without a name, as
      // between two '&' in a row, is skipped.
      if (!PercentDecode(pair.substr(0, eq), name) || (eq != std::string_view::npos && !PercentDecode(pair.substr(eq + 1), value)))
        Fail(400, "BadRequest", "a broken percent escape in the query");
      if (!name.empty()) {
        if (t.params.count(name)) Fail(400, "BadRequest", "the query parameter \"" + Shown(name) + "\" is given twice");
        t.params[name] = value;
      }
      if (amp == std::string_view::npos) break;
      query.remove_prefix(amp + 1);
    }
  }
  return t;
}

// The depth callback throws out of the parser while the text is still being read, so a body nested
// too deep is not built whole. The false makes malformed text come back as a discarded value,
// answered with 400 here; a parser exception would end as a 500 in Handle.
json ParseBody(const std::string& body, int maxDepth) {
  json::parser_callback_t bound = [maxDepth](int depth, json::parse_event_t, json&) {
    if (depth > maxDepth) Fail(400, "BadRequest", "the body is nested more than " + std::to_string(MAX_DEPTH) + " levels deep");
    return true;
  };
  json v = json::parse(body, bound, false);
  if (v.is_discarded()) Fail(400, "BadRequest", "the body is not JSON");
  return v;
}

// Counts nested containers: a scalar is 0, {} is 1 and {"a":{"b":1}} is 2.
int Depth(const json& v) {
  int d = 0;
  if (v.is_structured())
    for (const auto& c : v) d = std::max(d, Depth(c));
  return v.is_structured() ? d + 1 : 0;
}

DbPath PathFromJson(const json& j) {
  if (!j.is_array()) Fail(400, "BadRequest", "an update's \"path\" must be an array of keys");
  DbPath p;
  for (const auto& k : j) {
    if (!k.is_string()) Fail(400, "BadRequest", "an update's \"path\" must be an array of keys");
    p.push_back(k.get<std::string>());
  }
  return p;
}

// An absent parameter means no limit. At most ten digits pass the first check, so stoll cannot
// overflow a long long; the second turns away what an int cannot hold, such as 4294967296.
std::optional<int> Limit(const Target& t, const char* name) {
  auto it = t.params.find(name);
  if (it == t.params.end()) return std::nullopt;
  const std::string& s = it->second;
  if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos) Fail(400, "BadRequest", std::string(name) + " must be an integer from 0");
  const long long v = std::stoll(s);
  if (v > 2147483647LL) Fail(400, "BadRequest", std::string(name) + " is too large");
  return static_cast<int>(v);
}

// Children go out as [key, value] pairs because a JSON object would sort them by key and lose the
// order of a query.
json SnapshotJson(const DataSnapshot& s) {
  json children = json::array();
  for (const auto& [k, v] : s.children) children.push_back(json::array({k, v}));
  return json{{"exists", s.exists}, {"value", s.exists ? s.value : json()}, {"children", std::move(children)}};
}

void Require(Access a, const char* what) {
  if (a == Access::NeedsToken) Fail(401, "Unauthenticated", std::string(what) + " needs a player's token");
  if (a == Access::Denied) Fail(403, "PermissionDenied", std::string(what) + " is not allowed for this player");
}

int SignInStatus(SignInError e) {
  switch (e) {
    case SignInError::EmailAlreadyInUse: return 409;
    case SignInError::UnknownEmail:
    case SignInError::WrongPassword: return 401;
    case SignInError::Unavailable: return 503;
    case SignInError::Internal: return 500;
    default: return 400;
  }
}
// Without a default label a compiler can warn about an enumerator that has no name here; the last
// return covers a value outside the enum.
const char* SignInErrorName(SignInError e) {
  switch (e) {
    case SignInError::None: return "None";
    case SignInError::MissingEmailAndPassword: return "MissingEmailAndPassword";
    case SignInError::MissingEmail: return "MissingEmail";
    case SignInError::MissingPassword: return "MissingPassword";
    case SignInError::InvalidEmail: return "InvalidEmail";
    case SignInError::WeakPassword: return "WeakPassword";
    case SignInError::EmailAlreadyInUse: return "EmailAlreadyInUse";
    case SignInError::UnknownEmail: return "UnknownEmail";
    case SignInError::WrongPassword: return "WrongPassword";
    case SignInError::Unavailable: return "Unavailable";
    case SignInError::Internal: return "Internal";
  }
  return "Internal";
}

// A missing field, or a body that is no object, gives an empty string and leaves the refusal to
// the caller's own checks. A field of another type, null included, is refused here.
std::string StringField(const json& body, const char* name) {
  if (!body.is_object() || !body.contains(name)) return {};
  if (!body[name].is_string()) Fail(400, "BadRequest", std::string("\"") + name + "\" must be a string");
  return body[name].get<std::string>();
}

class Api {
 public:
  // Borrows `verification`, which must outlive this object. One Api serves all the listener's
  // threads, so the state of a request belongs in Current(), not in a member.
  Api(const ServerSettings& s, EntryVerification* verification)
      : pool_(s.databaseUrl, s.connections), verification_(verification) {
    account_.tokenDays = s.tokenDays;
    account_.opsLimit = s.passwordOpsLimit;
    account_.memLimitBytes = s.passwordMemLimitBytes;
  }

  void Handle(const httplib::Request& req, httplib::Response& res) {
    PgLease lease(pool_);
    Current() = &lease;
    try {
      Route(req, res);
    } catch (const ApiError& e) {
      AnswerError(res, e);
    } catch (const PgError& e) {
      // Only a lost connection marks the lease broken and answers 503, which a client may retry;
      // another database error answers 500. The details go to the log, not to the client.
      if (e.connectionLost()) {
        lease.MarkBroken();
        Log::Error("server: the database is unavailable: " + std::string(e.what()));
        AnswerError(res, ApiError{503, "Unavailable", "the database is unavailable; nothing was applied"});
      } else {
        Log::Error("server: database error " + e.sqlState() + ": " + e.what());
        AnswerError(res, ApiError{500, "Internal", "the database failed; nothing was applied"});
      }
    } catch (const std::exception& e) {
      Log::Error(std::string("server: ") + e.what());
      AnswerError(res, ApiError{500, "Internal", "an internal error; nothing was applied"});
    }
    // The lease ends with this call while the thread goes on to other requests, so the slot must
    // not keep pointing at it.
    Current() = nullptr;
  }

 private:
  static PgLease*& Current() {
    thread_local PgLease* lease = nullptr;
    return lease;
  }
  // Works only within Handle, which fills the slot. It asks the lease each time: a reference taken
  // before Current()->Return() must not be used after it.
  static PgConnection& Pg() { return Current()->get(); }

  // No header means an anonymous caller, left to the access rules, but a bad header or token is
  // refused even where none is needed. "Bearer " has 7 characters, so a size below 8 leaves no
  // token for substr(7).
  Caller Authenticate(const httplib::Request& req) {
    Caller none;
    if (!req.has_header("Authorization")) return none;
    const std::string h = req.get_header_value("Authorization");
    if (h.rfind("Bearer ", 0) != 0 || h.size() < 8) Fail(401, "Unauthenticated", "the Authorization header must be \"Bearer <token>\"");
    AccountStore store(Pg(), account_);
    TokenCheck c = store.Authenticate(h.substr(7));
    if (!c.problem.empty()) Fail(401, "Unauthenticated", c.problem);
    return c.caller;
  }

  void Route(const httplib::Request& req, httplib::Response& res) {
    // The raw target is preferred because the library has already decoded req.path, where an
    // encoded slash looks like a separator.
    const Target t = ParseTarget(req.target.empty() ? req.path : req.target);
    const auto& s = t.segments;
    if (s.size() < 2 || s[0] != "v1") Fail(404, "NotFound", "no such route");
    const DbPath rest(s.begin() + 2, s.end());
    const std::string& m = req.method;
    if (s[1] == "health" && s.size() == 2 && m == "GET") return Health(res);
    // A method without a line here, such as PATCH below the root, falls through to the 404 at the
    // end. DELETE is a write of null and so passes the same checks as PUT.
    if (s[1] == "db") {
      if (m == "GET") return Read(req, t, rest, res);
      if (m == "PUT") return Put(req, rest, res);
      if (m == "DELETE") return Write(req, {{rest, nullptr}}, res);
      if (m == "PATCH" && rest.empty()) return Patch(req, res);
    }
    if (s[1] == "keys" && m == "POST") return NewKey(req, rest, res);
    if (s[1] == "auth" && s.size() == 3 && m == "POST") {
      if (s[2] == "signup" || s[2] == "signin") return Account(req, s[2] == "signup", res);
      if (s[2] == "device") return Device(req, res);
    }
    Fail(404, "NotFound", "no such route");
  }

  void Health(httplib::Response& res) {
    // Proves that the database answers, not just the process: on a lost connection Exec throws and
    // Handle answers 503.
    Pg().Exec("SELECT 1");
    Answer(res, 200, json{{"ok", true}, {"version", BH_VERSION}});
  }

  void Read(const httplib::Request& req, const Target& t, const DbPath& path, httplib::Response& res) {
    CheckPath(path);
    const Caller caller = Authenticate(req);
    // One parameter is enough to make this a query, so a misspelt name is refused instead of
    // quietly reading the whole node.
    const bool query = !t.params.empty();
    DbQuery q;
    DbPath orderBy;
    if (query) {
      for (const auto& [name, _] : t.params)
        if (name != "orderBy" && name != "equalTo" && name != "limitToFirst" && name != "limitToLast")
          Fail(400, "BadRequest", "unknown query parameter \"" + Shown(name) + "\"");
      if (!t.params.count("orderBy")) Fail(400, "BadRequest", "a query needs orderBy");
      q.orderByChild = t.params.at("orderBy");
      if (auto it = t.params.find("equalTo"); it != t.params.end()) {
        // JSON text carries the type: equalTo=5 compares with a number, equalTo="5", quotes
        // included, with a string.
        json v = json::parse(it->second, nullptr, false);
        if (v.is_discarded()) Fail(400, "BadRequest", "equalTo must be JSON text");
        q.equalTo = std::move(v);
      }
      q.limitToFirst = Limit(t, "limitToFirst");
      q.limitToLast = Limit(t, "limitToLast");
      // Fills orderBy, which the access check and the query then use. The error code depends on
      // the wording: a problem text containing "key" answers BadPath, so rewording one can change
      // what clients receive.
      if (std::string problem = CheckDbQuery(q, orderBy); !problem.empty())
        Fail(400, problem.find("key") != std::string::npos ? "BadPath" : "BadRequest", problem);
      Require(QueryAccess(caller, path, orderBy), "this query");
    }
    PgConnection& pg = Pg();
    // The reads in here share one snapshot, so the owner found for a deletion request and the node
    // answered belong to the same state. That is why the access check for a plain read sits inside
    // the transaction, while a query is checked before it.
    json out = pg.Transaction("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", [&] {
      PgTree tree(pg);
      if (!query) {
        std::string requestOwner;
        if (IsDeleteRequestPath(path)) {
          const DataSnapshot r = tree.Read(DbPath(path.begin(), path.begin() + 2));
          if (r.value.is_object() && r.value.contains("user_id") && r.value["user_id"].is_string())
            requestOwner = r.value["user_id"].get<std::string>();
        }
        Require(ReadAccess(caller, path, requestOwner), "reading this node");
        return SnapshotJson(tree.Read(path));
      }
      DataSnapshot snap = tree.Query(path, q, orderBy);
      if (QueryAnswersPublicFieldsOnly(path)) {
        for (auto& [k, v] : snap.children)
          if (!caller.Owns(k)) {
            // SnapshotJson sends both the children and the value, so a row the caller does not own
            // must be reduced in both.
            v = PublicPlayerFields(v);
            snap.value[k] = v;
          }
      }
      return SnapshotJson(snap);
    });
    Answer(res, 200, out);
  }

  void Put(const httplib::Request& req, const DbPath& path, httplib::Response& res) {
    json v = ParseBody(req.body, MAX_DEPTH);
    Write(req, {{path, std::move(v)}}, res);
  }

  void Patch(const httplib::Request& req, httplib::Response& res) {
    // Three levels more than a value may have, for what wraps each one: the body object, the
    // "updates" array and the entry object.
    json body = ParseBody(req.body, MAX_DEPTH + 3);
    if (!body.is_object() || !body.contains("updates") || !body["updates"].is_array())
      Fail(400, "BadRequest", "the body must be {\"updates\": [{\"path\": [...], \"value\": ...}, ...]}");
    if (body["updates"].size() > MAX_UPDATE_ENTRIES) Fail(413, "TooLarge", "an update has more than 1000 entries");
    DbEntries entries;
    for (auto& e : body["updates"]) {
      if (!e.is_object() || !e.contains("path")) Fail(400, "BadRequest", "every update needs \"path\" and \"value\"");
      entries.emplace_back(PathFromJson(e["path"]), e.contains("value") ? std::move(e["value"]) : json());
    }
    Write(req, std::move(entries), res);
  }

  // The common path of PUT, PATCH and DELETE. Checks that need no database come first, then the
  // token and the rights, then the replay check, which can take long, and only then the
  // transaction that locks and writes.
  void Write(const httplib::Request& req, DbEntries entries, httplib::Response& res) {
    for (const auto& [p, v] : entries) {
      CheckPath(p);
      if (static_cast<int>(p.size()) + Depth(v) > MAX_DEPTH) Fail(400, "BadRequest", "the value is nested too deep for its path");
      if (!DbValueKeysValid(v)) Fail(400, "BadPath", "invalid key inside the value for " + Shown(DbPathText(p)));
    }
    if (auto o = OverlappingDbPaths(entries))
      Fail(400, "BadRequest", "the update's paths overlap: " + Shown(DbPathText(entries[o->first].first)) + " and " +
                                  Shown(DbPathText(entries[o->second].first)));
    const Caller caller = Authenticate(req);
    std::vector<DbPath> requests;  // deletion requests the write touches
    for (const auto& [p, v] : entries) {
      Require(WriteAccess(caller, p), "writing this node");
      if (IsDeleteRequestPath(p)) {
        // A request is judged as a whole node, so a write below it is cut to its first two keys,
        // and several writes below the same request add it once.
        DbPath r(p.begin(), p.begin() + 2);
        if (std::find(requests.begin(), requests.end(), r) == requests.end()) requests.push_back(std::move(r));
      }
    }
    std::vector<KeptFigures> kept;
    if (verification_) kept = CheckRankingEntries(entries);
    // Taken only after CheckRankingEntries, which may have given the connection back. Running that
    // check before the transaction also keeps a long re-run from holding locks.
    PgConnection& pg = Pg();
    pg.Transaction("BEGIN", [&] {
      PgTree tree(pg);
      // Besides the written paths, the locks cover what is read for a decision: whole deletion
      // requests and the stored replays of kept figures. A kept entry's own path is already among
      // the entries. Locking must precede the reads below, or their result could be outdated by
      // the time of Apply.
      std::vector<DbPath> locked;
      for (const auto& e : entries) locked.push_back(e.first);
      for (const auto& r : requests) locked.push_back(r);
      for (const auto& k : kept) locked.push_back(k.replays);
      tree.LockForWrite(locked);
      // If only the score was re-run, the time was accepted because it matched the stored one.
      // Should another write have replaced that time meanwhile, this write would bring back a time
      // whose replay is gone.
      for (const auto& k : kept)
        if (tree.Read(k.entry).value != k.storedEntry || tree.Read(k.replays).value != k.storedReplays)
          Fail(422, "Unverified", "the ranking entry was not filed: it changed while it was checked; send it again");
      // Whether the change is allowed shows only by comparing the request before and after, so the
      // refusal comes after Apply and relies on the transaction being undone when the lambda
      // throws.
      std::vector<json> before;
      for (const auto& r : requests) before.push_back(tree.Read(r).value);
      tree.Apply(entries);
      for (std::size_t i = 0; i < requests.size(); ++i)
        Require(DeleteRequestChange(caller, before[i], tree.Read(requests[i]).value), "this change of a deletion request");
    });
    Answer(res, 200, json{{"ok", true}});
  }

  // The parent path is only checked; the key does not depend on it. The caller is not used either,
  // but a bad token is still refused.
  void NewKey(const httplib::Request& req, const DbPath& parent, httplib::Response& res) {
    CheckPath(parent);
    (void)Authenticate(req);
    PgTree tree(Pg());
    Answer(res, 200, json{{"key", tree.NewKey()}});
  }

  void Account(const httplib::Request& req, bool create, httplib::Response& res) {
    json body = ParseBody(req.body, 4);
    if (!body.is_object()) Fail(400, "BadRequest", "the body must be {\"email\", \"password\"}");
    const Caller device = Authenticate(req);
    std::string password = StringField(body, "password");
    // Drops the copy of the password in the parsed JSON. The local string is moved into the store
    // below and must not be read after that.
    if (body.contains("password")) body["password"] = nullptr;
    const std::string email = StringField(body, "email");
    // Waits hold no database connection.
    auto wait = [](double seconds) {
      if (seconds <= 0) return;
      // Return() must come before the sleep, or waiting sign-ins could use up the pool's
      // connections. A delay of 1.5 seconds becomes 1500 ms.
      Current()->Return();
      std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0)));
    };
    AccountAnswer a;
    if (create) {
      a = AccountStore(Pg(), account_).CreateUser(email, std::move(password), device.owners);
    } else {
      // Every sign-in to a held address waits for the hold, also a correct one.
      if (CheckSignInInput(email, password, false) == SignInError::None) wait(AccountStore(Pg(), account_).HeldSeconds(email));
      // Builds a new AccountStore on a fresh Pg(), since the wait before may have returned the
      // earlier connection. The delay that follows applies to whatever answer SignIn gave, before
      // it is sent.
      a = AccountStore(Pg(), account_).SignIn(email, std::move(password), device.owners);
      wait(a.answerDelaySeconds);
    }
    if (a.error != SignInError::None) {
      Answer(res, SignInStatus(a.error), json{{"error", SignInErrorName(a.error)}, {"message", SignInErrorMessage(a.error)}});
      return;
    }
    Answer(res, 200, json{{"userId", a.user.userId}, {"displayName", a.user.displayName}, {"token", a.token.token},
                          {"expiresAt", a.token.expiresAt}});
  }

  void Device(const httplib::Request& req, httplib::Response& res) {
    json body = ParseBody(req.body, 4);
    const std::string id = StringField(body, "playerId"), secret = StringField(body, "secret");
    if (!IsValidDbKey(id)) Fail(400, "BadRequest", "playerId must be a valid database key");
    bool printable = secret.size() >= 16 && secret.size() <= 256;
    // Accepts the bytes 0x21 to 0x7e, so a space is refused too.
    for (unsigned char c : secret) printable = printable && c > 0x20 && c < 0x7f;
    if (!printable) Fail(400, "BadRequest", "secret must be 16 to 256 printable ASCII characters");
    AccountStore store(Pg(), account_);
    std::string refused;
    auto t = store.Device(id, secret, refused);
    if (!t) Fail(403, "PermissionDenied", refused);
    Answer(res, 200, json{{"playerId", id}, {"token", t->token}, {"expiresAt", t->expiresAt}});
  }

  /// A ranking entry written on figures it kept: what was stored when they were taken as
  /// they stand, checked again inside the write's transaction.
  struct KeptFigures {
    DbPath entry, replays;
    json storedEntry, storedReplays;
  };

  // A ranking entry stands only on its replays (docs/replays.md): it is written whole, in
  // one update with "RankingReplay" at the same path below (the whole node, or one figure's
  // key), and only once the replays of the figures it changes, re-run here, give exactly its
  // clear time and score. A figure it keeps keeps its stored replay, checked when it was
  // written. Removing an entry needs no proof.
  std::vector<KeptFigures> CheckRankingEntries(const DbEntries& entries) {
    // Finds the update's write to the entry p belongs to by chapter, stage and id, so p may have
    // four keys or a figure's five. A null pointer means there is no such write; a pointer to a
    // JSON null means the entry is being removed.
    auto entryWrite = [&](const DbPath& p) -> const json* {
      for (const auto& [q, v] : entries)
        if (q.size() == 4 && q[0] == "Ranking" && std::equal(q.begin() + 1, q.end(), p.begin() + 1)) return &v;
      return nullptr;
    };
    std::vector<KeptFigures> kept;
    for (const auto& [p, v] : entries) {
      const bool entry = p[0] == "Ranking", replays = p[0] == "RankingReplay";
      if (!entry && !replays) continue;
      const bool figure = replays && p.size() == 5 && (p[4] == "time" || p[4] == "score");
      if (p.size() != 4 && !figure)
        Fail(422, "Unverified", "a ranking entry and its replays are written whole, at " + p[0] +
                                    "/{chapter}/{stage}/{id}" + (replays ? " (or one figure's replay, at .../time or .../score)" : ""));
      if (replays) {
        if (figure && !v.is_null() && !v.is_string()) Fail(422, "Unverified", "a figure's replay is packed text");
        // Three cases: without a write to the entry, replays are refused; with the entry removed,
        // only a null for the whole replay node may come along; with the entry written, the
        // replays are left to the entry's own turn in this loop.
        const json* written = entryWrite(p);
        if (!written) Fail(422, "Unverified", v.is_null() ? "the replays of a ranking entry go only with the entry" : "replays without their ranking entry");
        if (written->is_null() && (figure || !v.is_null())) Fail(422, "Unverified", "the replays of a ranking entry go only with the entry");
        continue;  // checked with their entry
      }
      if (v.is_null()) continue;
      const DbPath replaysPath{"RankingReplay", p[1], p[2], p[3]};
      const json* whole = nullptr;
      std::vector<std::pair<std::string, json>> figures;
      for (const auto& [q, w] : entries) {
        if (q.size() < 4 || q[0] != "RankingReplay" || !std::equal(q.begin() + 1, q.begin() + 4, p.begin() + 1)) continue;
        if (q.size() == 4) whole = &w;
        else figures.emplace_back(q[4], w);
      }
      PgConnection& pg = Pg();
      // Both nodes come from one snapshot, so the stored entry and its replays match each other
      // when they are merged.
      const auto [storedEntry, storedReplays] = pg.Transaction("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", [&] {
        PgTree tree(pg);
        return std::pair<json, json>(tree.Read(p).value, tree.Read(replaysPath).value);
      });
      const RankingMerge merged = MergeRankingWrite(storedEntry, storedReplays, v, whole, figures);
      // An unchanged figure is not re-run, so what it rests on is remembered for the comparison
      // under lock. With a new time and the old score the entry is kept and re-run for its time;
      // with neither changed it is only kept; with both changed it is only re-run.
      if (!merged.timeChanged || !merged.scoreChanged) kept.push_back({p, replaysPath, storedEntry, storedReplays});
      if (!merged.timeChanged && !merged.scoreChanged) continue;
      if (!whole && figures.empty())
        Fail(422, "Unverified", "the ranking entry was not filed: it comes without its replays at RankingReplay/" +
                                    Shown(p[1]) + "/" + Shown(p[2]) + "/" + Shown(p[3]));
      // What the filer's record holds that a replay's start may claim (its mode).
      json player = json::object();
      if (IsValidDbKey(p[3])) {
        PgTree tree(Pg());
        if (DataSnapshot mode = tree.Read({"Player", p[3], "isEasyMode"}); mode.exists) player["isEasyMode"] = mode.value;
      }
      // The re-run takes a while: no database connection is held meanwhile.
      Current()->Return();
      // Entries are verified one after another, and the first failure refuses the whole update
      // before anything is written. Busy answers 503 because the entry was not judged and can be
      // sent again.
      const EntryVerification::Answer a = verification_->Verify(p[1], p[2], v, merged.replays, player,
                                                                {merged.timeChanged, merged.scoreChanged});
      if (a.outcome == EntryVerification::Outcome::Busy) Fail(503, "Busy", a.reason);
      if (a.outcome == EntryVerification::Outcome::Refused)
        Fail(422, "Unverified", "the ranking entry was not filed: " + a.reason);
    }
    return kept;
  }

  PgPool pool_;
  EntryVerification* verification_;  ///< null: entries taken as sent (verify_rankings = 0)
  AccountSettings account_;
};

}  // namespace

int RunServer(const ServerSettings& settings) {
  SetUpdatePauseForTests(settings.testPauseInUpdateMs);
  Log::Info("brindlehop-server: database " + DescribeConninfo(settings.databaseUrl));
  // PostgreSQL may still be starting (a service manager starts both): wait a little for it.
  for (int attempt = 0;; ++attempt) {
    // Makes up to 51 tries with 50 pauses of 200 ms, ten seconds besides the attempts themselves.
    // A PgError from CreateSchema is retried as well. This connection closes with the block;
    // requests use the Api's pool.
    try {
      PgConnection pg(settings.databaseUrl);
      CreateSchema(pg);
      break;
    } catch (const PgError& e) {
      if (attempt >= 50) {
        Log::Error(std::string("brindlehop-server: ") + e.what());
        return 1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }

  httplib::Server server;
  const int threads = settings.threads;
  // The server takes ownership of the returned pool, whose size bounds how many requests run at
  // once.
  server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  server.set_payload_max_length(settings.maxBodyBytes);
  // Small answers go out at once (no Nagle wait for the client's delayed acknowledgement),
  // and a client keeps its connection for many requests.
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(100);
  // Keeps a client that stops sending or reading from holding a thread for good.
  server.set_read_timeout(10, 0);
  server.set_write_timeout(10, 0);
  // Ranking entries are re-run by the game's simulation before they are written.
  std::unique_ptr<EntryVerification> verification;
  if (settings.verifyRankings) {
    EntryVerification::Settings vs;
    vs.queueLength = static_cast<std::size_t>(settings.verifyQueue);
    vs.budget.maxFrames = settings.verifyFrames;
    vs.budget.maxSeconds = settings.verifySeconds;
    verification = std::make_unique<EntryVerification>(vs);
  }
  // The handlers refer to `api`, and `api` holds a bare pointer to the verification, so both must
  // live until listen_after_bind returns.
  Api api(settings, verification.get());
  auto handler = [&api](const httplib::Request& req, httplib::Response& res) { api.Handle(req, res); };
  server.Get(".*", handler);
  server.Put(".*", handler);
  server.Delete(".*", handler);
  server.Patch(".*", handler);
  server.Post(".*", handler);
  // The library calls this for its own refusals and also for error answers Api has already filled
  // in; those have a body and are left alone.
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    if (res.status == 413) AnswerError(res, ApiError{413, "TooLarge", "the body is larger than the server takes"});
    else AnswerError(res, ApiError{res.status, res.status == 404 ? "NotFound" : "BadRequest", "the request cannot be served"});
  });

  int port = settings.port;
  // Port 0 lets the system choose, and the chosen number is what gets printed. Failure of either
  // way of binding ends in the check below.
  if (port == 0) port = server.bind_to_any_port(settings.listen);
  else if (!server.bind_to_port(settings.listen, port)) port = -1;
  if (port <= 0) {
    Log::Error("brindlehop-server: cannot listen on " + settings.listen + ":" + std::to_string(settings.port));
    return 1;
  }
  // SIGTERM and SIGINT stop the listener; requests in flight finish.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::thread stopper([&server, stopSignals] {
    int sig = 0;
    // Waits in an ordinary thread, where calling stop() is allowed; a signal handler could not do
    // that. sigwait needs the signals blocked, and this thread inherits the mask set above.
    sigwait(&stopSignals, &sig);
    server.stop();
  });
  stopper.detach();
  std::printf("brindlehop-server: listening on http://%s:%d\n", settings.listen.c_str(), port);
  // Output to a pipe is buffered, and the next call blocks, so a process waiting for this line
  // would not see it without the flush.
  std::fflush(stdout);
  server.listen_after_bind();
  Log::Info("brindlehop-server: stopped");
  return 0;
}

}  // namespace bh::server
