// The networked sign-in and database on a real server: the data transfer moves a device
// player's record to a new account with the one token the sign-up answered, the account
// still writes after a restart, and another device that signs in reads the moved record.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/LocalServer.h"
#include "common/TestWorld.h"
#include "platform/services/HttpJsonDatabase.h"
#include "platform/services/HttpSignInService.h"
#include "platform/services/ServerConnection.h"
#include "platform/services/SqliteKeyValueStore.h"

namespace bh::test {

namespace {

using nlohmann::json;

/// One device: its store, connection, database and sign-in, answered synchronously.
class Device {
 public:
  explicit Device(std::shared_ptr<SqliteKeyValueStore> store) : store_(std::move(store)) {
    auto post = [this](std::function<void()> fn, float) { posted_.push_back(std::move(fn)); };
    ServerConnection::Options o;
    o.deviceStore = [s = store_] { return s.get(); };
    server_ = std::make_shared<ServerConnection>(LocalServer::Shared().url(), post, o);
    auto player = [s = store_] { return s->GetString("PLAYER_ID", ""); };
    db_ = std::make_shared<HttpJsonDatabase>(server_, player);
    signIn_ = std::make_shared<HttpSignInService>(server_, post, player);
  }
  std::string Write(const DbPath& p, json v) {
    std::optional<std::string> r;
    db_->Set(p, std::move(v), [&](const std::string& e) { r = e; });
    Settle([&] { return r.has_value(); });
    return r.value_or("no answer");
  }
  std::string Remove(const DbPath& p) {
    std::optional<std::string> r;
    db_->Remove(p, [&](const std::string& e) { r = e; });
    Settle([&] { return r.has_value(); });
    return r.value_or("no answer");
  }
  json Read(const DbPath& p) {
    std::optional<DataSnapshot> s;
    db_->Get(p, [&](const DataSnapshot& snap) { s = snap; });
    Settle([&] { return s.has_value(); });
    return s ? s->value : json("no answer");
  }
  SignInResult Account(bool create, const std::string& email, const std::string& password) {
    std::optional<SignInResult> r;
    auto done = [&](const SignInResult& x) { r = x; };
    if (create) signIn_->CreateUser(email, password, done);
    else signIn_->SignIn(email, password, done);
    Settle([&] { return r.has_value(); });
    return r.value_or(SignInResult{SignInError::Internal, "no answer", {}});
  }
  std::string NewKey() { return db_->NewKey({"Player"}); }

 private:
  void Settle(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) {
      auto batch = std::move(posted_);
      posted_.clear();
      for (auto& fn : batch) fn();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }
  std::shared_ptr<SqliteKeyValueStore> store_;
  std::vector<std::function<void()>> posted_;
  std::shared_ptr<ServerConnection> server_;
  std::shared_ptr<HttpJsonDatabase> db_;
  std::shared_ptr<HttpSignInService> signIn_;
};

}  // namespace

TEST(ServerAccounts, TheDataTransferMovesTheRecordAndTheAccountKeepsWritingAfterARestart) {
  Log::SetEchoLevel(LogLevel::Assert);
  LocalServer& server = LocalServer::Shared();
  if (!server.available()) {
    if (server.notInstalled()) GTEST_SKIP() << server.skipReason();
    FAIL() << server.skipReason();
  }
  TempDir dir;
  auto phone = std::make_shared<SqliteKeyValueStore>(dir.path() / "phone.sqlite");
  const std::string email = "transfer" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "@example.com";
  std::string user;
  {
    Device d(phone);
    const std::string device = d.NewKey();
    phone->SetString("PLAYER_ID", device);
    ASSERT_EQ(d.Write({"Player", device}, {{"life", 7}, {"userName", "kai"}}), "");
    const SignInResult made = d.Account(true, email, "correct horse");
    ASSERT_TRUE(made.ok()) << made.message;
    user = made.user.userId;
    // What ChangePlayerID does: the record under the account's id, the device's one removed.
    ASSERT_EQ(d.Write({"Player", user}, d.Read({"Player", device})), "");
    EXPECT_EQ(d.Remove({"Player", device}), "");
    phone->SetString("PLAYER_ID", user);
    EXPECT_EQ(d.Read({"Player", user, "life"}), 7);
  }
  {
    Device restarted(phone);  // a new run: no token in memory
    EXPECT_EQ(restarted.Write({"Player", user, "life"}, 6), "");
  }
  auto tablet = std::make_shared<SqliteKeyValueStore>(dir.path() / "tablet.sqlite");
  Device other(tablet);
  EXPECT_NE(other.Write({"Player", user, "life"}, 1), "") << "no token for the account yet";
  const SignInResult wrong = other.Account(false, email, "wrong horse!");
  EXPECT_EQ(wrong.error, SignInError::WrongPassword);
  EXPECT_EQ(wrong.message, SignInErrorMessage(SignInError::WrongPassword));
  const SignInResult in = other.Account(false, email, "correct horse");
  ASSERT_TRUE(in.ok()) << in.message;
  EXPECT_EQ(in.user.userId, user);
  EXPECT_EQ(other.Read({"Player", user}), json({{"life", 6}, {"userName", "kai"}}));
  EXPECT_EQ(other.Account(true, email, "another one").error, SignInError::EmailAlreadyInUse);
  Log::SetEchoLevel(LogLevel::Warning);
}

}  // namespace bh::test
