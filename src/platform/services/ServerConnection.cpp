// Design: every request gets an easy handle on one multi handle. The pump, a callback posted
// on the main loop while anything is on the wire, runs curl_multi_perform (which never waits)
// and answers the finished requests there, so no callback ever runs on another thread and a
// slow server costs a frame nothing. Only a settle before the first frame (the pump called
// again within one frame) waits briefly for the socket, so start-up answers can arrive.
// Tokens and the device secret are never logged; logged addresses carry no credentials.
#include "platform/services/ServerConnection.h"

#include <curl/curl.h>
#include <sodium.h>

#include <chrono>
#include <cstdlib>
#include <mutex>

#include "platform/core/ContentError.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/services/DatabasePath.h"
#include "platform/services/KeyValueStore.h"

namespace bh {

namespace {
/// Largest answer accepted; anything bigger is not a database answer.
constexpr std::size_t MAX_ANSWER_BYTES = 16u << 20;
/// How long a settle round waits for the socket before the next round.
constexpr int SETTLE_WAIT_MS = 25;

// The once flag keeps libcurl's process-wide set-up to a single run however many connections are
// made; it has to come before the first multi or easy handle.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

// Everything one request needs until it is finished. libcurl keeps raw pointers into it (the body,
// the header list, the error buffer and the object itself as write data), so it lives on the heap
// behind a unique_ptr and must not be freed while its handle is still in the multi handle.
struct ServerConnection::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  std::string answer;
  bool tooLarge = false;
  ResponseFn done;
  char errorText[CURL_ERROR_SIZE] = {0};
};

namespace {
// Called by libcurl for each piece of an answer, from inside curl_multi_perform. Pieces add up in
// the transfer until Pump parses the whole.
size_t OnWrite(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<ServerConnection::Transfer*>(user);
  const size_t len = size * n;
  // An answer of exactly 16,777,216 bytes (16 << 20) still passes; one byte more is refused.
  if (t->answer.size() + len > MAX_ANSWER_BYTES) {
    t->tooLarge = true;
    // Taking fewer bytes than were offered makes libcurl abort the transfer with a write error;
    // the flag lets Pump report the size limit instead of that general error.
    return 0;
  }
  t->answer.append(data, len);
  return len;
}
}  // namespace

std::string ServerConnection::Response::errorName() const {
  if (body.is_object() && body.contains("error") && body["error"].is_string()) return body["error"].get<std::string>();
  return {};
}

// A transport error wins, since the status then says nothing. Otherwise the parts are added as far
// as the answer has them: status 403 with error "PermissionDenied" and message "no" gives "HTTP
// 403 PermissionDenied: no", and an answer without JSON just "HTTP 403".
std::string ServerConnection::Response::Describe() const {
  if (!transport.empty()) return transport;
  std::string s = "HTTP " + std::to_string(status);
  if (const std::string e = errorName(); !e.empty()) s += " " + e;
  if (body.is_object() && body.contains("message") && body["message"].is_string())
    s += ": " + body["message"].get<std::string>();
  return s;
}

std::string ServerConnection::AddressSetting(const std::string& given, const std::filesystem::path& dataDir) {
  if (!given.empty()) return given;
  // A variable that is set but empty counts as unset, so the file still gets its turn.
  if (const char* env = std::getenv("BRINDLEHOP_SERVER"); env && *env) return env;
  if (dataDir.empty()) return {};
  const auto file = dataDir / "services.json";
  std::error_code ec;
  // A data directory without the file is an ordinary set-up, so this ends quietly; the error code
  // overload keeps a file system error from throwing.
  if (!std::filesystem::is_regular_file(file, ec)) return {};
  try {
    const nlohmann::json j = ReadJsonFile(file);
    if (!j.is_object() || !j.contains("server")) return {};
    if (!j["server"].is_string()) {
      Log::Warning(file.string() + ": \"server\" is not a text; the embedded services are used");
      return {};
    }
    return j["server"].get<std::string>();
  } catch (const ContentError& e) {
    Log::Warning(std::string(e.what()) + "; the embedded services are used");
    return {};
  }
}

std::string ServerConnection::Escape(std::string_view text) {
  static const char* HEX = "0123456789ABCDEF";
  std::string out;
  // The byte must be unsigned, or the shift below would give a negative index for non-ASCII text.
  // A space (0x20) becomes "%20", and the two UTF-8 bytes C3 A9 become "%C3%A9". A "/" is escaped
  // too, so a key stays one path segment.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
        c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

ServerConnection::ServerConnection(std::string baseUrl, Poster post, Options options)
    : base_(std::move(baseUrl)), post_(std::move(post)), options_(std::move(options)) {
  GlobalInit();
  while (!base_.empty() && base_.back() == '/') base_.pop_back();
  multi_ = curl_multi_init();
  // A few kept-alive connections serve every request; more would hold more of the server's workers.
  curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
}

ServerConnection::~ServerConnection() {
  // Writes already on the wire are finished (briefly) so that a run's last filing reaches
  // the server; nobody is told, since the game is closing.
  auto* m = static_cast<CURLM*>(multi_);
  // Closing is held up for two seconds at most; with no transfers the loop is not entered at all.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
  int running = static_cast<int>(transfers_.size());
  while (running > 0 && std::chrono::steady_clock::now() < until) {
    curl_multi_perform(m, &running);
    if (running > 0) curl_multi_poll(m, nullptr, 0, 50, nullptr);
  }
  // libcurl wants each easy handle taken out of the multi handle before it is cleaned up, and the
  // header list freed only once its handle no longer uses it. The multi handle goes last.
  for (auto& [easy, t] : transfers_) {
    curl_multi_remove_handle(m, t->easy);
    curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->headers);
    sodium_memzero(t->body.data(), t->body.size());
  }
  transfers_.clear();
  if (m) curl_multi_cleanup(m);
}

std::string ServerConnection::Address() const { return RedactCredentials(base_); }

// While a device token is being fetched, both the fetch and its waiters count: two SendAs calls
// for a new owner give 3, one request on the wire and two waiting.
int ServerConnection::pendingCount() const noexcept {
  int n = static_cast<int>(transfers_.size());
  for (const auto& [owner, waiters] : tokenWaiters_) n += static_cast<int>(waiters.size());
  return n;
}

void ServerConnection::Send(const std::string& method, const std::string& target,
                            const std::optional<nlohmann::json>& body, const std::string& token, ResponseFn done,
                            long timeoutMs) {
  auto t = std::make_unique<Transfer>();
  t->done = std::move(done);
  CURL* e = curl_easy_init();
  t->easy = e;
  const std::string url = base_ + target;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs > 0 ? timeoutMs : options_.requestTimeoutMs);
  // The write callback, its data pointer and the error buffer all lead back to this Transfer.
  // Moving the unique_ptr into the map later does not move the object, so these addresses stay
  // valid.
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  t->headers = curl_slist_append(t->headers, "Accept: application/json");
  if (!token.empty()) t->headers = curl_slist_append(t->headers, ("Authorization: Bearer " + token).c_str());
  if (method == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else {
    // This replaces only the method word. Whether a body is sent is decided by the post fields
    // below, so a DELETE can go with or without one.
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  if (body) {
    t->body = body->dump();
    t->headers = curl_slist_append(t->headers, "Content-Type: application/json");
    // libcurl does not copy these bytes, so they are the transfer's own member and not a local
    // string; it must not be changed while the request is on the wire.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  // Adding the handle sends nothing yet; the next curl_multi_perform starts it. That is why a pump
  // has to be scheduled after each send.
  curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
  transfers_[e] = std::move(t);
  SchedulePump();
}

// Only moves bytes, in waits of up to 20 ms. It does not read libcurl's finished messages, so they
// stay queued in the multi handle until Pump collects them and runs the callbacks.
void ServerConnection::AwaitAnswers(int timeoutMs) {
  auto* m = static_cast<CURLM*>(multi_);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int running = 0;
  curl_multi_perform(m, &running);
  while (running > 0 && std::chrono::steady_clock::now() < until) {
    curl_multi_poll(m, nullptr, 0, 20, nullptr);
    curl_multi_perform(m, &running);
  }
}

// At most one pump is posted at a time, however many requests are sent. The posted function holds
// a weak pointer, so it does not keep the connection alive; the object must be owned by a
// shared_ptr, or the lock fails and no pump runs.
void ServerConnection::SchedulePump() {
  if (pumpPosted_) return;
  pumpPosted_ = true;
  std::weak_ptr<ServerConnection> self = weak_from_this();
  post_([self] {
    if (auto s = self.lock()) s->Pump();
  }, 0.0f);
}

void ServerConnection::Pump() {
  // Cleared first, so that this run can post its own successor.
  pumpPosted_ = false;
  auto* m = static_cast<CURLM*>(multi_);
  const long long frame = options_.frame ? options_.frame() : -1;
  int running = 0;
  curl_multi_perform(m, &running);
  // Without a frame function the frame is -1 and this wait never happens. With one, the first pump
  // of frame 5 passes straight through and a second pump in frame 5 waits up to SETTLE_WAIT_MS,
  // provided something is still running.
  if (frame >= 0 && frame == lastPumpFrame_ && running > 0) {
    curl_multi_poll(m, nullptr, 0, SETTLE_WAIT_MS, nullptr);
    curl_multi_perform(m, &running);
  }
  lastPumpFrame_ = frame;
  // Answers are gathered first and handed out at the end, because a callback may call Send, which
  // changes transfers_ and the multi handle during the loop.
  std::vector<std::pair<ResponseFn, Response>> finished;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = transfers_.find(msg->easy_handle);
    if (it == transfers_.end()) continue;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    curl_multi_remove_handle(m, t->easy);
    Response r;
    const CURLcode code = msg->data.result;
    if (code != CURLE_OK) {
      r.transport = t->tooLarge ? "answer larger than " + std::to_string(MAX_ANSWER_BYTES) + " bytes"
                    : t->errorText[0] ? std::string(t->errorText)
                                      : std::string(curl_easy_strerror(code));
    } else {
      long status = 0;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
      r.status = static_cast<int>(status);
      if (!t->answer.empty()) {
        // The false argument turns parse errors into a discarded value instead of an exception.
        r.body = nlohmann::json::parse(t->answer, nullptr, false);
        if (r.body.is_discarded()) {
          r.body = nullptr;
          // Only a success status becomes a failure here. A 502 with an HTML page keeps its status
          // and a null body, while a 200 with the same page must not pass as ok(). An empty 204 is
          // fine.
          if (r.ok()) r.transport = "the server's answer is not JSON";
        }
      }
    }
    curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->headers);
    sodium_memzero(t->body.data(), t->body.size());  // it may hold a password or a secret
    finished.emplace_back(std::move(t->done), std::move(r));
  }
  // Done before the callbacks, so a Send made inside one finds the pump already posted if requests
  // remain.
  if (!transfers_.empty()) SchedulePump();
  for (auto& [done, r] : finished)
    if (done) done(r);
}

void ServerConnection::SetToken(const std::string& owner, const std::string& token, bool remember) {
  if (owner.empty() || token.empty()) return;
  tokens_[owner] = token;
  if (!remember) return;
  if (IKeyValueStore* store = options_.deviceStore ? options_.deviceStore() : nullptr) {
    // The store has one session slot, so remembering another owner replaces the earlier one.
    store->SetString(SESSION_KEY, nlohmann::json{{"owner", owner}, {"token", token}}.dump());
    store->Save();
  }
}

std::string ServerConnection::DeviceSecret() {
  IKeyValueStore* store = options_.deviceStore ? options_.deviceStore() : nullptr;
  // sodium_init gives 0 the first time and 1 when it was already done; only a negative result is a
  // failure.
  if (!store || sodium_init() < 0) return {};
  // A stored secret is returned as it is and never replaced, since the owner's ids are tied to it.
  // With makeSecret off, an empty result tells WithToken to go on without a token.
  if (std::string s = store->GetString(DEVICE_SECRET_KEY, ""); !s.empty() || !options_.makeSecret) return s;
  unsigned char raw[32];
  randombytes_buf(raw, sizeof raw);
  // 32 bytes become 64 hex digits plus the closing zero, 65 characters.
  char hex[sizeof raw * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
  sodium_memzero(raw, sizeof raw);
  std::string s(hex);
  sodium_memzero(hex, sizeof hex);
  store->SetString(DEVICE_SECRET_KEY, s);
  store->Save();
  return s;
}

// Looks for a token in memory, then in the stored session, then asks the server for a device
// token. The function may therefore run inside this call or on a later pump, and its failure
// pointer is valid only during that call.
void ServerConnection::WithToken(const std::string& owner, TokenFn fn) {
  if (owner.empty()) {
    fn({}, nullptr);
    return;
  }
  if (auto it = tokens_.find(owner); it != tokens_.end()) {
    fn(it->second, nullptr);
    return;
  }
  if (IKeyValueStore* store = options_.deviceStore ? options_.deviceStore() : nullptr) {
    // The session a sign-in of an earlier run left.
    const auto session = nlohmann::json::parse(store->GetString(SESSION_KEY, ""), nullptr, false);
    if (session.is_object() && session.value("owner", "") == owner && session.value("token", "") != "") {
      tokens_[owner] = session["token"].get<std::string>();
      fn(tokens_[owner], nullptr);
      return;
    }
  }
  auto& waiters = tokenWaiters_[owner];
  waiters.push_back(std::move(fn));
  // Only the first waiter starts a fetch; the others are answered together with it.
  if (waiters.size() > 1) return;  // already being fetched
  // A device player proves its ids with the device's secret: the first claim of an id
  // nobody owns takes it, later ones must bring the same secret.
  std::string secret = DeviceSecret();
  if (secret.empty()) {  // no device to speak for: the request goes without a token
    // The list is moved out and its entry erased before anyone is called, as waiters refers into
    // the map and a callback may ask for the same owner again.
    std::vector<TokenFn> ws = std::move(waiters);
    tokenWaiters_.erase(owner);
    for (auto& w : ws) w({}, nullptr);
    return;
  }
  nlohmann::json body{{"playerId", owner}, {"secret", secret}};
  sodium_memzero(secret.data(), secret.size());
  std::weak_ptr<ServerConnection> self = weak_from_this();
  Send("POST", "/v1/auth/device", body, {}, [self, owner](const Response& r) {
    auto s = self.lock();
    if (!s) return;
    std::vector<TokenFn> ws = std::move(s->tokenWaiters_[owner]);
    s->tokenWaiters_.erase(owner);
    std::string token;
    if (r.ok() && r.body.is_object() && r.body.contains("token") && r.body["token"].is_string())
      token = r.body["token"].get<std::string>();
    if (token.empty()) {
      Log::Error("server: no device token for player " + owner + " (" + r.Describe() + ")");
      for (auto& w : ws) w({}, &r);
      return;
    }
    s->tokens_[owner] = token;
    for (auto& w : ws) w(token, nullptr);
  });
}

void ServerConnection::SendAs(const std::string& owner, const std::string& method, const std::string& target,
                              const std::optional<nlohmann::json>& body, ResponseFn done, bool tokenOptional,
                              long timeoutMs) {
  std::weak_ptr<ServerConnection> self = weak_from_this();
  // The attempt is held by a shared pointer so that a later answer can start it again. It captures
  // that same pointer, a cycle that must be cut when the request ends.
  auto attempt = std::make_shared<std::function<void(bool)>>();
  *attempt = [self, owner, method, target, body, done, attempt, tokenOptional, timeoutMs](bool retried) {
    auto s = self.lock();
    if (!s) return;
    s->WithToken(owner, [self, owner, method, target, body, done, attempt, retried, tokenOptional, timeoutMs](
                            const std::string& token, const Response* failure) {
      auto s2 = self.lock();
      if (!s2) return;
      // Only a failed fetch ends here. An empty token without a failure, as when there is no
      // device store, still goes on to Send.
      if (failure && !tokenOptional) {
        if (done) done(*failure);
        *attempt = nullptr;  // breaks the cycle
        return;
      }
      s2->Send(method, target, body, token, [self, owner, done, attempt, retried, token](const Response& r) {
        auto s3 = self.lock();
        // Retries only a request that carried a token, and only once; any other answer goes to the
        // caller. The retried flag keeps a server that refuses each new token from causing an
        // endless loop.
        if (s3 && r.status == 401 && r.errorName() == "Unauthenticated" && !token.empty() && !retried) {
          // The token expired or was revoked: forget it and ask once more.
          if (auto it = s3->tokens_.find(owner); it != s3->tokens_.end() && it->second == token) s3->tokens_.erase(it);
          if (IKeyValueStore* store = s3->options_.deviceStore ? s3->options_.deviceStore() : nullptr;
              store && store->GetString(SESSION_KEY, "").find(token) != std::string::npos) {
            // If the stored session kept this token, WithToken would load it again and the retry
            // would fail in the same way.
            store->DeleteKey(SESSION_KEY);
            store->Save();
          }
          (*attempt)(true);
          // The attempt is kept here because the second round still needs it; that round clears
          // it.
          return;
        }
        if (done) done(r);
        *attempt = nullptr;
      }, timeoutMs);
    });
  };
  (*attempt)(false);
}

}  // namespace bh
