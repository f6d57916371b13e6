#pragma once
// The game's line to brindlehop-server: JSON requests over libcurl's multi interface, driven
// from the main loop without waiting (a posted pump each frame while any is on the wire), and
// the bearer tokens the server's per-user rules ask for. The networked database and sign-in
// service share one connection, so a token one of them got serves the other.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace bh {

class IKeyValueStore;

class ServerConnection : public std::enable_shared_from_this<ServerConnection> {
 public:
  /// Schedules `fn` on the main loop `delaySeconds` from now (World::Post).
  using Poster = std::function<void(std::function<void()> fn, float delaySeconds)>;
  struct Options {
    long connectTimeoutMs = 3000;
    /// A request not answered in full by then fails (a server that accepts and never answers).
    long requestTimeoutMs = 8000;
    /// Sign-ins wait longer: the server answers a held address when its hold ends (up to 60 s).
    long signInTimeoutMs = 65000;
    /// The frame being run; a pump called twice in one frame is a start-up settle, which may wait.
    std::function<long long()> frame;
    /// The device store that keeps the device secret; without one, requests go without a token.
    std::function<IKeyValueStore*()> deviceStore;
    /// Makes the device secret when the store holds none (tools that only read do not).
    bool makeSecret = true;
  };
  struct Response {
    int status = 0;          ///< HTTP status; 0 when no answer came
    nlohmann::json body;     ///< the answer's JSON (null when none or unreadable)
    std::string transport;   ///< why no answer came (connection refused, timeout), empty when one did
    [[nodiscard]] bool ok() const noexcept { return transport.empty() && status >= 200 && status < 300; }
    /// The server's error name ("PermissionDenied"), or "" when the answer carried none.
    [[nodiscard]] std::string errorName() const;
    /// One line for the log: the transport error, or the status with the server's error and message.
    [[nodiscard]] std::string Describe() const;
  };
  using ResponseFn = std::function<void(const Response&)>;

  /// Key in the device store of the secret that proves this device owns its player ids.
  static constexpr const char* DEVICE_SECRET_KEY = "SERVER_DEVICE_SECRET";
  /// Key in the device store of the signed-in account's session: {"owner", "token"}.
  static constexpr const char* SESSION_KEY = "SERVER_SESSION";
  /// The setting that names the server: the given address (a command-line option), else the
  /// environment variable BRINDLEHOP_SERVER, else "server" in the data directory's
  /// services.json; empty: the game uses its embedded services.
  [[nodiscard]] static std::string AddressSetting(const std::string& given, const std::filesystem::path& dataDir);

  /// Percent-encodes everything but letters, digits and "-._~" (a path key, a query value).
  [[nodiscard]] static std::string Escape(std::string_view text);

  /// `baseUrl` like "http://127.0.0.1:8080" (a trailing "/" is dropped).
  ServerConnection(std::string baseUrl, Poster post, Options options);
  ~ServerConnection();
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  /// The base address without credentials (safe to log).
  [[nodiscard]] std::string Address() const;
  /// One request; `target` is the path and query after the base address ("/v1/health");
  /// `timeoutMs` 0: the request time-out of the options.
  /// The answer comes from the pump on a later frame, never inside the call.
  void Send(const std::string& method, const std::string& target, const std::optional<nlohmann::json>& body,
            const std::string& token, ResponseFn done, long timeoutMs = 0);
  /// A request made as `owner` (a player or user id; "" for none): with the token held for
  /// it, getting a device token first when none is held, and once more after a 401. When no
  /// token can be had the request fails with that answer, or, `tokenOptional`, goes without.
  void SendAs(const std::string& owner, const std::string& method, const std::string& target,
              const std::optional<nlohmann::json>& body, ResponseFn done, bool tokenOptional = false, long timeoutMs = 0);
  [[nodiscard]] const Options& options() const noexcept { return options_; }
  /// Keeps the token a sign-in answered for `owner`; `remember`: also in the device store, so
  /// a later run still writes as that account (an e-mail account cannot be claimed with the
  /// device secret). The token expires on the server; then the player signs in again.
  void SetToken(const std::string& owner, const std::string& token, bool remember = false);
  [[nodiscard]] bool HasToken(const std::string& owner) const { return tokens_.count(owner) > 0; }
  /// Blocks until every request on the wire has its answer (or `timeoutMs` passed); the
  /// answers are still handed on by the next pump. Headless runs call it after each frame,
  /// so that a scripted run sees each answer on the next frame, as with the embedded backends.
  void AwaitAnswers(int timeoutMs);
  /// Requests on the wire or waiting for a token.
  [[nodiscard]] int pendingCount() const noexcept;

  struct Transfer;  ///< one request on the wire (libcurl's callbacks reach it)

 private:
  using TokenFn = std::function<void(const std::string& token, const Response* failure)>;
  void WithToken(const std::string& owner, TokenFn fn);
  std::string DeviceSecret();
  void SchedulePump();
  void Pump();

  std::string base_;
  Poster post_;
  Options options_;
  void* multi_ = nullptr;
  std::map<void*, std::unique_ptr<Transfer>> transfers_;
  std::map<std::string, std::string> tokens_;
  std::map<std::string, std::vector<TokenFn>> tokenWaiters_;  ///< a device token is being fetched for these owners
  bool pumpPosted_ = false;
  long long lastPumpFrame_ = -1;
};

}  // namespace bh
