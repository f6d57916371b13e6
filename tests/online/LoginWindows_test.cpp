// The title's login and account windows in the running title scene, against the embedded
// sign-in service and database (answers on later frames).
#include <gtest/gtest.h>

#include "common/TitleFixture.h"
#include "online/AccountDeleteWindow.h"
#include "online/DatabaseManager.h"
#include "online/LoginMessageWindow.h"
#include "online/MailLoginWindow.h"
#include "online/OnlineKeys.h"
#include "online/SelectMailLoginWindow.h"
#include "platform/services/JsonDatabase.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/SignInService.h"
#include "platform/ui/InputField.h"

namespace bh::test {
namespace {

// Scene paths of the two windows; the tests append /Panel/Frame and a control's name to reach what
// is inside.
constexpr const char* MAIL = "Canvas/MailLoginWindow";
constexpr const char* MESSAGE = "Canvas/LoginMessageWindow";
constexpr const char* TAKEN = "taken@example.com";
constexpr const char* TAKEN_PASSWORD = "right password";

// Drives the windows as a player would, by filling fields and clicking buttons, then reads labels,
// stored preferences and the database for the outcome.
class LoginWindows : public TitleTest {
 protected:
  /// The e-mail window as the choice buttons open it, filled in and sent; steps until the
  /// message window shows the outcome.
  void SendMail(MailLoginWindow::MailLoginType type, const std::string& email, const std::string& password) {
    auto& mail = On<MailLoginWindow>(MAIL);
    // The type decides whether the form signs up, logs in or registers an address, so it is set
    // before the form opens.
    mail.SetLoginType(type);
    mail.OpenWindow();
    On<InputField>(std::string(MAIL) + "/Panel/Frame/EmailInput").SetText(email);
    On<InputField>(std::string(MAIL) + "/Panel/Frame/PasswordInput").SetText(password);
    Click(std::string(MAIL) + "/Panel/Frame/LoginButton");
    // The form closes on the click itself, before the service has answered; the outcome then
    // appears in the message window, which is waited for next.
    EXPECT_FALSE(mail.isOpen());
    ASSERT_TRUE(StepUntil([&] { return On<LoginMessageWindow>(MESSAGE).isOpen(); }, std::chrono::seconds(20)));
    EXPECT_EQ(On<InputField>(std::string(MAIL) + "/Panel/Frame/PasswordInput").text, "") << "no password stays behind";
  }
  /// An account the service knows, made once in the shared data directory.
  void MakeAccount(const std::string& email, const std::string& password) {
    bool done = false;
    // Only the arrival of an answer is awaited. Its result is not looked at here, so an account
    // that could not be made shows up later as a wrong message in the cases that need it.
    world().services().Get<ISignInService>()->CreateUser(email, password, [&](const SignInResult&) { done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; }, std::chrono::seconds(20)));
  }
};

// Each refusal has its own text: the service's English message in English, the table's
// text in Japanese; OK leads back to the choice.
TEST_F(LoginWindows, RefusedSignInsShowTheirOwnMessageAndLeadBackToTheChoice) {
  using Type = MailLoginWindow::MailLoginType;
  struct Case {
    const char* region;
    Type type;
    const char* email;
    const char* password;
    const char* title;
    const char* message;
  };
  const Case cases[] = {
      {"US", Type::EXIST, TAKEN, "wrong password", "Login Failed", "The password is wrong for this email address."},
      {"US", Type::EXIST, "nobody@example.com", "any password", "Login Failed", "There is no account for this email address."},
      {"US", Type::NEW, "TAKEN@example.com", "another password", "Login Failed",
       "The email address is already in use by another account."},
      {"JP", Type::EXIST, TAKEN, "wrong password", "ログインできませんでした", "パスワードが正しくありません。"},
      {"JP", Type::EXIST, "nobody@example.com", "any password", "ログインできませんでした",
       "このメールアドレスで登録されたアカウントはありません。"},
      {"JP", Type::NEW, TAKEN, "another password", "ログインできませんでした",
       "このメールアドレスはすでに使われているか、パスワードが使用できません。"},
      {"JP", Type::NEW, "fresh@example.com", "short", "ログインできませんでした",
       "このメールアドレスはすでに使われているか、パスワードが使用できません。"},
      {"JP", Type::REGISTER, "not an address", "long enough", "登録できませんでした", "メールアドレスの形式が正しくありません。"},
  };
  StartTitle();
  // The account is made once and outlives the title restarts in the loop.
  MakeAccount(TAKEN, TAKEN_PASSWORD);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.region) + " " + c.email + " / " + c.password);
    // A fresh title for each case applies the region's language and drops the windows the previous
    // case left open.
    StartTitle({0, 0, 0}, {0, 0, 0}, false, c.region);
    SendMail(c.type, c.email, c.password);
    EXPECT_EQ(Label(std::string(MESSAGE) + "/Panel/Frame/Title"), c.title);
    EXPECT_EQ(Label(std::string(MESSAGE) + "/Panel/Frame/Message"), c.message);
    Click(std::string(MESSAGE) + "/Panel/Frame/OKButton");
    // Registration is started from the data transfer window, so its refusal returns there; the
    // sign-up and log-in forms return to the choice of the two.
    const char* back = c.type == Type::REGISTER ? "Canvas/DataTransferWindow" : "Canvas/SelectMailLoginWindow";
    EXPECT_TRUE(On<SimpleWindow>(back).isOpen());
    EXPECT_TRUE(Prefs().GetString(PLAYER_ID_SAVE_NAME, "").empty()) << "no player came of it";
  }
}

TEST_F(LoginWindows, ANewAccountMakesAnEmailPlayerUnderItsUserIdAndEntersTheMenu) {
  StartTitle();
  auto& select = On<SelectMailLoginWindow>("Canvas/SelectMailLoginWindow");
  select.OpenWindow();
  Click("Canvas/SelectMailLoginWindow/Panel/Frame/NewButton");
  // Checked before anything is sent, because the label depends on whether the device already has a
  // player.
  EXPECT_EQ(Label(std::string(MAIL) + "/Panel/Frame/LoginButton/Label"), "Sign Up") << "no player on this device yet";
  SendMail(MailLoginWindow::MailLoginType::NEW, "new.player@example.com", "a good password");
  EXPECT_EQ(Label(std::string(MESSAGE) + "/Panel/Frame/Title"), "Logged In");
  // Success has a title but no text, unlike the refusals.
  EXPECT_EQ(Label(std::string(MESSAGE) + "/Panel/Frame/Message"), "");
  const std::string id = Prefs().GetString(PLAYER_ID_SAVE_NAME, "");
  ASSERT_EQ(id.size(), 28u) << "the service's user id is the player id";
  EXPECT_TRUE(DatabaseManager::Instance->playerData->loginMailAddress);
  // After a success, OK leads on to the menu scene instead of back to the choice.
  Click(std::string(MESSAGE) + "/Panel/Frame/OKButton");
  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "UI"; }));

  // With a player on the device the same button reads "Log In".
  StartTitle();
  On<SelectMailLoginWindow>("Canvas/SelectMailLoginWindow").OpenWindow();
  Click("Canvas/SelectMailLoginWindow/Panel/Frame/NewButton");
  EXPECT_EQ(Label(std::string(MAIL) + "/Panel/Frame/LoginButton/Label"), "Log In");
}

// The e-mail form is titled by what it does, in the words of its way in and of its button.
TEST_F(LoginWindows, TheEmailFormIsTitledByWhatItDoesInBothLanguages) {
  struct Case {
    const char* region;
    const char* way;  // the button that opens the form
    const char* title;
    const char* button;
  };
  const Case cases[] = {
      {"US", "Canvas/SelectMailLoginWindow/Panel/Frame/NewButton", "Sign Up with E-mail", "Sign Up"},
      {"US", "Canvas/SelectMailLoginWindow/Panel/Frame/ExistButton", "Log In with E-mail", "Log In"},
      {"JP", "Canvas/SelectMailLoginWindow/Panel/Frame/NewButton", "メールで新規登録", "新規登録"},
      {"JP", "Canvas/SelectMailLoginWindow/Panel/Frame/ExistButton", "メールでログイン", "ログイン"},
      {"JP", "Canvas/DataTransferWindow/Panel/Frame/RegisterButton", "メールアドレスの登録", "新規登録"},
  };
  // No case sends the form, so no player is ever stored and the US NewButton keeps reading "Sign
  // Up".
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.region) + " " + c.way);
    StartTitle({0, 0, 0}, {0, 0, 0}, false, c.region);
    const std::string way = c.way;
    // The window to open is the part of the path before /Panel:
    // Canvas/DataTransferWindow/Panel/Frame/RegisterButton gives Canvas/DataTransferWindow. It is
    // opened first so that its button can be clicked.
    On<SimpleWindow>(way.substr(0, way.find("/Panel"))).OpenWindow();
    Click(way);
    ASSERT_TRUE(On<MailLoginWindow>(MAIL).isOpen());
    EXPECT_EQ(Label(std::string(MAIL) + "/Panel/Frame/Title"), c.title);
    EXPECT_EQ(Label(std::string(MAIL) + "/Panel/Frame/LoginButton/Label"), c.button);
  }
}

// The delete button is for e-mail players (and pending requests) only; filing and then
// withdrawing a request leaves neither the request nor its stored id.
TEST_F(LoginWindows, AnEmailPlayerFilesAndWithdrawsADeletionRequest) {
  constexpr const char* BUTTON = "Canvas/LoginMenuWindow/Panel/Frame/DeleteButton";
  StartTitle();
  // Without arguments this makes a player that has no e-mail login. The title is started again
  // afterwards so that the menu is set up for that player.
  DatabaseManager::Instance->CreatePlayerData();
  Step();
  StartTitle();
  // The menu is closed here, which would make activeInHierarchy false for any button in it;
  // activeSelf looks at the button's own state.
  EXPECT_FALSE(Object(BUTTON)->activeSelf()) << "a player without e-mail never sees it";

  // Now the current player is an e-mail player with a known id, which the filed request must carry
  // as its user_id.
  DatabaseManager::Instance->CreatePlayerData("mailPlayer0001", true);
  Step();
  StartTitle();
  Click("Canvas/AccountButton");  // the login menu, where the button is
  ASSERT_TRUE(Object(BUTTON)->activeInHierarchy());
  EXPECT_EQ(Label(std::string(BUTTON) + "/Label"), "Delete Account");
  auto& window = On<AccountDeleteWindow>("Canvas/AccountDeleteWindow");
  // Reads the whole request node. The database answers on a later frame, so frames are stepped
  // until the callback has run; a node that does not exist comes back as null.
  auto requests = [&] {
    nlohmann::json found;
    bool answered = false;
    world().services().Get<IJsonDatabase>()->Get({"account_delete_requests"}, [&](const DataSnapshot& s) {
      found = s.exists ? s.value : nlohmann::json();
      answered = true;
    });
    EXPECT_TRUE(StepUntil([&] { return answered; }));
    return found;
  };

  Click(BUTTON);
  EXPECT_TRUE(window.isOpen());
  // Finding the text at position 0 means the message starts with it; whatever follows is left
  // unchecked.
  EXPECT_EQ(Label("Canvas/AccountDeleteWindow/Panel/Frame/Message").rfind("Request deletion of your account?", 0), 0u);
  Click("Canvas/AccountDeleteWindow/Panel/Frame/OKButton");
  EXPECT_FALSE(window.isOpen());
  // The id kept on the device is also the request's key in the database. It is what ties a later
  // start to the pending request.
  const std::string request = Prefs().GetString(ACCOUNT_DELETE_REQUEST_ID_NAME, "");
  ASSERT_FALSE(request.empty());
  const nlohmann::json filed = requests();
  ASSERT_TRUE(filed.contains(request)) << filed.dump();
  EXPECT_EQ(filed[request]["user_id"], "mailPlayer0001");
  EXPECT_EQ(filed[request]["state"], "waiting_delete");
  // The label changes as soon as the request is filed, without a restart of the title.
  EXPECT_EQ(Label(std::string(BUTTON) + "/Label"), "Cancel Deletion");

  // A later start offers the withdrawal.
  StartTitle();
  Click("Canvas/AccountButton");
  ASSERT_TRUE(Object(BUTTON)->activeInHierarchy());
  EXPECT_EQ(Label(std::string(BUTTON) + "/Label"), "Cancel Deletion");
  // The same button and window now serve the withdrawal; the pending request decides which message
  // is shown.
  Click(BUTTON);
  EXPECT_EQ(Label("Canvas/AccountDeleteWindow/Panel/Frame/Message").rfind("Your account is waiting to be deleted.", 0), 0u);
  Click("Canvas/AccountDeleteWindow/Panel/Frame/OKButton");
  EXPECT_FALSE(Prefs().HasKey(ACCOUNT_DELETE_REQUEST_ID_NAME));
  // This was the only request, so its removal must leave the whole node absent, not merely lacking
  // this key.
  EXPECT_TRUE(requests().is_null());
  EXPECT_EQ(Label(std::string(BUTTON) + "/Label"), "Delete Account");
}

}  // namespace
}  // namespace bh::test
