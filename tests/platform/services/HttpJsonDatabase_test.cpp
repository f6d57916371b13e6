// The networked database and sign-in when the server is down or never answers: the error
// paths come within a bounded time, and the frames keep stepping meanwhile.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "common/TestWorld.h"
#include "platform/services/HttpJsonDatabase.h"
#include "platform/services/HttpSignInService.h"
#include "platform/services/ServerConnection.h"
#include "platform/services/SqliteKeyValueStore.h"

namespace bh::test {

namespace {

using Clock = std::chrono::steady_clock;

/// A loopback port: with `listening`, a socket that takes connections into its backlog and
/// never reads or answers them; without, nothing listens there.
class Port {
 public:
  explicit Port(bool listening) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    if (listening) {
      ::listen(fd_, 16);
    } else {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~Port() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class HttpBackendFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoLevel(LogLevel::Assert);
    WorldOptions o;
    o.contentRoot = FixtureContent();
    world_ = std::make_unique<World>(o);
    store_ = std::make_shared<SqliteKeyValueStore>(":memory:");
    store_->SetString("PLAYER_ID", "me");
  }
  void TearDown() override { Log::SetEchoLevel(LogLevel::Warning); }

  void Connect(const std::string& url, long requestTimeoutMs) {
    World* w = world_.get();
    ServerConnection::Options o;
    o.connectTimeoutMs = 300;
    o.requestTimeoutMs = requestTimeoutMs;
    o.signInTimeoutMs = requestTimeoutMs;
    o.frame = [w] { return w->time().frameCount; };
    o.deviceStore = [s = store_] { return s.get(); };
    auto post = [w](std::function<void()> fn, float delay) { w->Post(std::move(fn), delay); };
    server_ = std::make_shared<ServerConnection>(url, post, o);
    db_ = std::make_shared<HttpJsonDatabase>(server_, [] { return std::string("me"); });
    signIn_ = std::make_shared<HttpSignInService>(server_, post, [] { return std::string("me"); });
  }

  /// Steps frames until `done` or `seconds` of wall time; the slowest frame's seconds.
  double StepUntil(const std::function<bool()>& done, double seconds) {
    double slowest = 0.0;
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && Clock::now() < until) {
      const auto t0 = Clock::now();
      world_->Step(1.0f / 60.0f);
      slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - t0).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return slowest;
  }

  std::unique_ptr<World> world_;
  std::shared_ptr<SqliteKeyValueStore> store_;
  std::shared_ptr<ServerConnection> server_;
  std::shared_ptr<HttpJsonDatabase> db_;
  std::shared_ptr<HttpSignInService> signIn_;
};

}  // namespace

TEST_F(HttpBackendFailure, ADownOrSilentServerAnswersTheErrorPathsInBoundedTimeWithoutHoldingAFrame) {
  struct Case {
    const char* name;
    bool listening;
    const char* status;  ///< how the availability answer begins
  };
  for (const Case c : {Case{"nothing listens", false, "UnavailableNetwork: "},
                       Case{"accepts and never answers", true, "UnavailableNetwork: "}}) {
    SCOPED_TRACE(c.name);
    Port port(c.listening);
    Connect(port.url(), 400);
    std::optional<std::pair<bool, std::string>> availability;
    std::optional<std::string> written;
    bool read = false;
    std::optional<SignInResult> signedIn;
    db_->CheckAvailability([&](bool ok, const std::string& status) { availability = {ok, status}; });
    db_->Set({"Player", "me", "life"}, 3, [&](const std::string& error) { written = error; });
    db_->Get({"Player", "me"}, [&](const DataSnapshot&) { read = true; });
    signIn_->SignIn("kai@example.com", "password1", [&](const SignInResult& r) { signedIn = r; });
    EXPECT_FALSE(availability) << "never inside the call";
    const auto t0 = Clock::now();
    const double slowest = StepUntil([&] { return availability && written && signedIn && !db_->busy(); }, 5.0);
    const double took = std::chrono::duration<double>(Clock::now() - t0).count();
    ASSERT_TRUE(availability);
    EXPECT_FALSE(availability->first);
    EXPECT_EQ(availability->second.rfind(c.status, 0), 0u) << availability->second;
    ASSERT_TRUE(written);
    EXPECT_EQ(written->rfind("write failed: ", 0), 0u) << *written;
    EXPECT_FALSE(read) << "a failed read does not call back";
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->error, SignInError::Unavailable);
    EXPECT_EQ(signedIn->message, SignInErrorMessage(SignInError::Unavailable));
    // Each request gives up after its time-out; the write waits for the device token's.
    EXPECT_LT(took, 2.5);
    EXPECT_LT(slowest, 0.05) << "a frame waited for the network";
  }
}

TEST_F(HttpBackendFailure, RefusedKeysAreNeverSentAndNeverAnswered) {
  Port port(false);
  Connect(port.url(), 400);
  int answers = 0;
  db_->Set({"Player", "a.b"}, 1, [&](const std::string&) { ++answers; });
  db_->Set({"Player", "me"}, nlohmann::json{{"x/y", 1}}, [&](const std::string&) { ++answers; });
  db_->Update({{{"Player", "me", "ok"}, 1}, {{"Player", "$"}, 1}}, [&](const std::string&) { ++answers; });
  db_->Get({"Player", ""}, [&](const DataSnapshot&) { ++answers; });
  db_->Query({"Ranking"}, DbQuery{"", {}, {}, {}}, [&](const DataSnapshot&) { ++answers; });
  EXPECT_FALSE(db_->busy());
  EXPECT_EQ(server_->pendingCount(), 0);
  EXPECT_TRUE(db_->NewKey({"Player", "#"}).empty());
  StepUntil([] { return false; }, 0.1);
  EXPECT_EQ(answers, 0);
}

TEST_F(HttpBackendFailure, AddressesCarryNoCredentialsAndFreshKeysSortByCreation) {
  Connect("http://user:secret@127.0.0.1:1/", 400);
  EXPECT_EQ(db_->Address(), "http://127.0.0.1:1");
  std::vector<std::string> keys;
  for (int i = 0; i < 50; ++i) keys.push_back(db_->NewKey({"Player"}));
  for (const auto& k : keys) EXPECT_EQ(k.size(), 20u) << k;
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
  EXPECT_EQ(HttpJsonDatabase::Target({"Player", "a b", "é%"}), "/v1/db/Player/a%20b/%C3%A9%25");
  EXPECT_EQ(HttpJsonDatabase::QueryString(DbQuery{"score", nlohmann::json("a+b"), std::nullopt, 3}),
            "?orderBy=score&equalTo=%22a%2Bb%22&limitToLast=3");
}

TEST(HttpSignInAnswers, ServerErrorNamesBecomeTheWindowsErrorsAndMessages) {
  auto answer = [](int status, nlohmann::json body) {
    ServerConnection::Response r;
    r.status = status;
    r.body = std::move(body);
    return HttpSignInService::ResultOf(r);
  };
  auto named = [&](const char* name) { return answer(409, {{"error", name}, {"message", "whatever"}}); };
  EXPECT_EQ(named("EmailAlreadyInUse").error, SignInError::EmailAlreadyInUse);
  EXPECT_EQ(named("EmailAlreadyInUse").message, SignInErrorMessage(SignInError::EmailAlreadyInUse));
  EXPECT_EQ(named("WrongPassword").error, SignInError::WrongPassword);
  EXPECT_EQ(named("WeakPassword").message, SignInErrorMessage(SignInError::WeakPassword));
  // A name the game does not know keeps the server's text; a 503 or no answer is Unavailable.
  const SignInResult odd = answer(429, {{"error", "Throttled"}, {"message", "Slow down."}});
  EXPECT_EQ(odd.error, SignInError::Internal);
  EXPECT_EQ(odd.message, "Slow down.");
  EXPECT_EQ(answer(503, {{"error", "Unavailable"}}).error, SignInError::Unavailable);
  ServerConnection::Response none;
  none.transport = "Connection refused";
  EXPECT_EQ(HttpSignInService::ResultOf(none).error, SignInError::Unavailable);
  const SignInResult ok = answer(200, {{"userId", "u1"}, {"displayName", "kai"}, {"token", "t"}});
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok.user.userId, "u1");
  EXPECT_EQ(ok.user.displayName, "kai");
  EXPECT_EQ(answer(200, {{"displayName", "kai"}}).error, SignInError::Internal);
}

}  // namespace bh::test
