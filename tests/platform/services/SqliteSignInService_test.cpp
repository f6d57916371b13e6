#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "common/TestWorld.h"
#include "platform/services/SqliteSignInService.h"

namespace bh::test {

using Fault = SqliteSignInService::Fault;

class SignInServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEchoLevel(LogLevel::Assert); }
  void TearDown() override { Log::SetEchoLevel(LogLevel::Warning); }
  std::filesystem::path File() const { return dir_.path() / "accounts.sqlite"; }
  /// A service on a test clock whose answers go to a queue that Run() delivers in due order.
  std::shared_ptr<SqliteSignInService> Open() {
    SqliteSignInService::Options o;
    o.clock = [this] { return now_; };
    o.memLimitBytes = std::size_t{1} << 20;  // below the allowed minimum: raised to 19 MiB, 2 passes (fast tests)
    o.opsLimit = 1;
    return std::make_shared<SqliteSignInService>(File(), [this](std::function<void()> fn, float delay) {
      queue_.push_back({now_ + delay, seq_++, std::move(fn)});
    }, o);
  }
  void Run() {
    while (!queue_.empty()) {
      auto it = std::min_element(queue_.begin(), queue_.end(), [](auto& a, auto& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
      });
      auto fn = std::move(it->fn);
      now_ = std::max(now_, it->due);
      queue_.erase(it);
      fn();
    }
  }
  struct Answer {
    SignInResult result;
    double at = -1.0;  ///< clock time of the answer; -1 while none came
  };
  /// Starts a call; the answer is filled when it comes.
  std::shared_ptr<Answer> Start(bool create, const std::string& email, const std::string& pw) {
    auto a = std::make_shared<Answer>();
    auto done = [this, a](const SignInResult& r) { a->result = r, a->at = now_; };
    create ? svc_->CreateUser(email, pw, done) : svc_->SignIn(email, pw, done);
    EXPECT_EQ(a->at, -1.0) << "answered inside the call";
    return a;
  }
  SignInResult Call(bool create, const std::string& email, const std::string& pw) {
    auto a = Start(create, email, pw);
    Run();
    EXPECT_GE(a->at, 0.0) << "never answered";
    return a->result;
  }
  SignInResult Create(const std::string& e, const std::string& p) { return Call(true, e, p); }
  SignInResult SignIn(const std::string& e, const std::string& p) { return Call(false, e, p); }

  struct Item {
    double due;
    int seq;
    std::function<void()> fn;
  };
  TempDir dir_;
  double now_ = 100.0;
  int seq_ = 0;
  std::vector<Item> queue_;
  std::shared_ptr<SqliteSignInService> svc_;
};

TEST_F(SignInServiceTest, AccountSignsInWithAnyCaseAndSurvivesReopening) {
  svc_ = Open();
  ASSERT_TRUE(svc_->available()) << svc_->status();
  SignInResult made = Create("Kai.Rook@Example.COM", "correct horse");
  ASSERT_TRUE(made.ok()) << made.message;
  EXPECT_EQ(made.user.userId.size(), 28u);
  EXPECT_EQ(made.user.displayName, "Kai.Rook");
  EXPECT_EQ(SignIn("kai.rook@example.com", "correct horse").user.userId, made.user.userId);
  SignInResult other = Create("mo@example.com", "correct horse");
  EXPECT_NE(other.user.userId, made.user.userId);

  svc_ = Open();  // a new device on the same service: the file is all it has
  SignInResult back = SignIn("KAI.ROOK@EXAMPLE.COM", "correct horse");
  ASSERT_TRUE(back.ok()) << back.message;
  EXPECT_EQ(back.user.userId, made.user.userId);
  EXPECT_EQ(back.user.displayName, "Kai.Rook");
}

TEST_F(SignInServiceTest, EachRefusalHasItsOwnErrorAndText) {
  svc_ = Open();
  ASSERT_TRUE(Create("kai@example.com", "correct horse").ok());
  struct Case {
    bool create;
    std::string email, password;
    SignInError error;
    std::string phrase;  ///< what the windows look for in the text
  };
  const std::vector<Case> cases{
      {true, "KAI@example.com", "another pass", SignInError::EmailAlreadyInUse, "The email address is already"},
      {true, "new@example.com", "short7c", SignInError::WeakPassword, "The given password is invalid"},
      {true, "new@example.com", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", SignInError::WeakPassword, ""},  // 7 characters in 14 bytes
      {true, "new@example.com", std::string(1025, 'x'), SignInError::WeakPassword, ""},
      {true, "no-at-sign.example.com", "correct horse", SignInError::InvalidEmail, "The email address is badly"},
      {false, "kai@example", "correct horse", SignInError::InvalidEmail, ""},
      {false, "kai@@example.com", "correct horse", SignInError::InvalidEmail, ""},
      {false, "k ai@example.com", "correct horse", SignInError::InvalidEmail, ""},
      {false, "kai.@example.com", "correct horse", SignInError::InvalidEmail, ""},
      {false, "kai@-example.com", "correct horse", SignInError::InvalidEmail, ""},
      {false, "kai@example.com", "wrong horse", SignInError::WrongPassword, ""},
      {false, "nobody@example.com", "correct horse", SignInError::UnknownEmail, ""},
      {false, "", "", SignInError::MissingEmailAndPassword, "Empty email or password"},
      {true, "", "correct horse", SignInError::MissingEmail, "An email address must"},
      {false, "kai@example.com", "", SignInError::MissingPassword, "A password must"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.email + " / " + c.password.substr(0, 20));
    SignInResult r = Call(c.create, c.email, c.password);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.message, SignInErrorMessage(c.error));
    EXPECT_TRUE(r.user.userId.empty());
    EXPECT_NE(r.message.find(c.phrase), std::string::npos);
  }
  std::set<std::string> texts;
  for (auto e : {SignInError::EmailAlreadyInUse, SignInError::WeakPassword, SignInError::InvalidEmail,
                 SignInError::WrongPassword, SignInError::UnknownEmail, SignInError::Unavailable})
    texts.insert(SignInErrorMessage(e));
  EXPECT_EQ(texts.size(), 6u);
  // Eight characters are enough; the failed calls above created nothing.
  EXPECT_TRUE(Create("new@example.com", "8 chars!").ok());
  EXPECT_EQ(SignIn("nobody@example.com", "correct horse").error, SignInError::UnknownEmail);
}

TEST_F(SignInServiceTest, FailedSignInsHoldTheAddressForAGrowingDelay) {
  svc_ = Open();
  ASSERT_TRUE(Create("kai@example.com", "correct horse").ok());
  ASSERT_TRUE(Create("mo@example.com", "correct horse").ok());
  std::vector<double> waits;
  for (int i = 0; i < 6; ++i) {
    const double t0 = now_;
    auto a = Start(false, "Kai@example.com", "guess" + std::to_string(i));
    Run();
    EXPECT_EQ(a->result.error, SignInError::WrongPassword);
    waits.push_back(a->at - t0);
  }
  EXPECT_EQ(waits, (std::vector<double>{0, 1, 2, 4, 8, 16}));
  EXPECT_EQ(SqliteSignInService::FailureDelaySeconds(40), 60.0);
  // Another address is not held; a correct sign-in clears the failures.
  EXPECT_TRUE(SignIn("mo@example.com", "correct horse").ok());
  EXPECT_TRUE(SignIn("kai@example.com", "correct horse").ok());

  // Guesses sent at once are tried one after another, each after the hold the last one set;
  // a correct password among them waits its turn too.
  const double t0 = now_;
  auto g1 = Start(false, "kai@example.com", "guess a");
  auto g2 = Start(false, "kai@example.com", "guess b");
  auto g3 = Start(false, "kai@example.com", "guess c");
  auto right = Start(false, "kai@example.com", "correct horse");
  Run();
  EXPECT_EQ(g1->at - t0, 0.0);
  EXPECT_EQ(g2->at - t0, 1.0);
  EXPECT_EQ(g3->at - t0, 3.0);
  EXPECT_TRUE(right->result.ok());
  EXPECT_EQ(right->at - t0, 3.0);

  // A failure never comes before a correct sign-in made at the same moment.
  std::vector<std::string> order;
  svc_->SignIn("nobody@example.com", "correct horse", [&](const SignInResult&) { order.push_back("unknown"); });
  svc_->SignIn("mo@example.com", "wrong horse", [&](const SignInResult&) { order.push_back("wrong"); });
  svc_->SignIn("mo@example.com", "correct horse", [&](const SignInResult&) { order.push_back("ok"); });
  Run();
  EXPECT_EQ(order, (std::vector<std::string>{"ok", "unknown", "wrong"}));
}

TEST_F(SignInServiceTest, OnlyAnArgon2idHashIsKeptAndNothingSecretIsLogged) {
  std::vector<std::string> lines;
  auto sub = Log::Subscribe([&](LogLevel, std::string_view m, std::string_view) { lines.emplace_back(m); });
  const std::string pw = "Tr0ub4dor&3-secret";
  svc_ = Open();
  ASSERT_TRUE(Create("kai@example.com", pw).ok());
  (void)Create("kai@example.com", pw);
  (void)SignIn("kai@example.com", pw);
  (void)SignIn("kai@example.com", pw + "x");
  (void)SignIn("nobody@example.com", pw);
  svc_.reset();
  std::string bytes;
  for (const char* suffix : {"", "-wal"}) {
    std::ifstream f(File().string() + suffix, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    bytes += ss.str();
  }
  EXPECT_NE(bytes.find("kai@example.com"), std::string::npos);  // the file is what was searched
  EXPECT_EQ(bytes.find(pw), std::string::npos);
  const auto at = bytes.find("$argon2");
  ASSERT_NE(at, std::string::npos);
  auto end = at;
  while (end < bytes.size() && (std::isalnum(static_cast<unsigned char>(bytes[end])) || std::strchr("$=,+/", bytes[end]))) ++end;
  const std::string hash = bytes.substr(at, end - at);
  EXPECT_EQ(hash.rfind("$argon2id$v=19$m=19456,t=2,", 0), 0u) << hash;
  ASSERT_FALSE(lines.empty());
  for (const auto& l : lines) {
    EXPECT_EQ(l.find(pw), std::string::npos) << l;
    EXPECT_EQ(l.find("argon2"), std::string::npos) << l;
    EXPECT_EQ(l.find(hash.substr(30)), std::string::npos) << l;
  }
}

TEST_F(SignInServiceTest, FaultsAndAnUnreadableFileMakeEveryCallFail) {
  svc_ = Open();
  svc_->SetFault(Fault::Fail);
  EXPECT_EQ(Create("kai@example.com", "correct horse").error, SignInError::Unavailable);
  EXPECT_EQ(SignIn("kai@example.com", "correct horse").error, SignInError::Unavailable);
  svc_->SetFault(Fault::NeverAnswer);
  auto a = Start(true, "kai@example.com", "correct horse");
  auto b = Start(false, "kai@example.com", "correct horse");
  Run();
  EXPECT_EQ(a->at, -1.0);
  EXPECT_EQ(b->at, -1.0);
  svc_->SetFault(Fault::None);
  EXPECT_TRUE(Create("kai@example.com", "correct horse").ok());  // nothing was stored meanwhile

  svc_.reset();
  std::filesystem::remove(File());
  std::filesystem::remove(File().string() + "-wal");
  std::filesystem::remove(File().string() + "-shm");
  { std::ofstream(File()) << "not a database, and kept as it is"; }
  svc_ = Open();
  EXPECT_FALSE(svc_->available());
  EXPECT_EQ(SignIn("kai@example.com", "correct horse").error, SignInError::Unavailable);
  std::ifstream f(File());
  std::string text((std::istreambuf_iterator<char>(f)), {});
  EXPECT_EQ(text, "not a database, and kept as it is");
}

}  // namespace bh::test
