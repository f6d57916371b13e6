// The answer may come after the title is gone (the player left for the menu): the callback
// holds the window by a handle and does nothing once it is gone. Inputs are cleared as soon
// as they have been handed to the service, so no password stays in a widget.
#include "online/MailLoginWindow.h"

#include "localization/NormalButton.h"
#include "localization/TextLocalize.h"
#include "online/DataTransferWindow.h"
#include "online/DatabaseManager.h"
#include "online/LoginMessageWindow.h"
#include "online/OnlineKeys.h"
#include "online/SelectMailLoginWindow.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/SignInService.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/InputField.h"

namespace bh {

namespace {
// In Japanese, the first row whose phrase the service's message contains gives the text.
struct ErrorPhrase {
  const char* phrase;
  const char* key;
};
// The search is case-sensitive and takes the rows in order, so a message that contained two
// phrases would get the text of the upper row. The phrases must follow the service's wording: a
// message that no longer contains one is shown as it came.
constexpr ErrorPhrase ERROR_PHRASES[] = {
    {"The email address is already", "MAIL_LOGIN_ERROR1"},
    {"The given password is invalid", "MAIL_LOGIN_ERROR1"},
    {"The email address is badly", "MAIL_LOGIN_ERROR3"},
    {"Empty email or password", "MAIL_LOGIN_ERROR4"},
    {"A password must", "MAIL_LOGIN_ERROR5"},
    {"An email address must", "MAIL_LOGIN_ERROR6"},
    {"There is no account for", "MAIL_LOGIN_ERROR7"},
    {"The password is wrong", "MAIL_LOGIN_ERROR8"},
};
}  // namespace

void MailLoginWindow::Reflect(TypeBuilder<MailLoginWindow>& b) {
  ReflectWindow(b);
  b.Field("selectMailLoginWindow", &MailLoginWindow::selectMailLoginWindow)
      .Field("loginMessageWindow", &MailLoginWindow::loginMessageWindow)
      .Field("dataTransferWindow", &MailLoginWindow::dataTransferWindow)
      .Field("emailText", &MailLoginWindow::emailText)
      .Field("passwordText", &MailLoginWindow::passwordText)
      .Field("loginButton", &MailLoginWindow::loginButton)
      .Field("titleText", &MailLoginWindow::titleText)
      .Field("loginType", &MailLoginWindow::loginType)
      .Operation("OnClickLoginMailButton", &MailLoginWindow::OnClickLoginMailButton)
      .Operation("OnClickBackButton", &MailLoginWindow::OnClickBackButton)
      .Operation("InitInputText", &MailLoginWindow::InitInputText);
}

void MailLoginWindow::SetLoginType(MailLoginType type) {
  loginType = type;
  // Only the button's label depends on the stored player id; the title follows the type alone.
  // REGISTER on a device with an id, for example, gets LOGIN_BUTTON below MAIL_REGISTER_TITLE.
  const bool noPlayer = Prefs().GetString(PLAYER_ID_SAVE_NAME, "").empty();
  SetLoginButtonName(Localize(type != MailLoginType::EXIST && noPlayer ? "NEW_REGISTER_MESSAGE" : "LOGIN_BUTTON"));
  // By the key, so a language switch relabels it in the same words.
  if (TextLocalize* t = titleText.get())
    t->ReloadLocalizeText(type == MailLoginType::EXIST ? "MAIL_LOGIN_TITLE"
                          : type == MailLoginType::NEW ? "MAIL_SIGN_UP_TITLE"
                                                       : "MAIL_REGISTER_TITLE");
}

void MailLoginWindow::SetLoginButtonName(const std::string& name) {
  if (NormalButton* b = loginButton.get()) b->SetButtonName(name);
}

void MailLoginWindow::InitInputText() {
  if (InputField* e = emailText.get()) e->SetText("");
  if (InputField* p = passwordText.get()) p->SetText("");
}

std::string MailLoginWindow::GetLoginErrorMessage(const std::string& errorMsg) const {
  const ITextLocalization* text = world().services().Get<ITextLocalization>();
  // Without a localization service the message also passes through unchanged.
  if (!text || text->CurrentLanguage() != "ja") return errorMsg;
  for (const ErrorPhrase& row : ERROR_PHRASES)
    if (errorMsg.find(row.phrase) != std::string::npos) return Localize(row.key);
  return errorMsg;
}

// Clears the inputs before leaving, so the form is empty when it is opened again. REGISTER goes
// back to the data transfer window, the other two types to the mail selection.
void MailLoginWindow::OnClickBackButton() {
  InitInputText();
  if (loginType == MailLoginType::REGISTER) GoTo(dataTransferWindow.get());
  else GoTo(selectMailLoginWindow.get());
}

void MailLoginWindow::OnClickLoginMailButton() {
  // Both texts are copied out before InitInputText empties the fields. A field that is not set
  // counts as empty.
  const std::string email = emailText ? emailText->text : std::string();
  std::string password = passwordText ? passwordText->text : std::string();
  // Only a wholly empty form is ignored. With one of the two filled in the attempt goes ahead, and
  // a refusal is shown through the message window.
  if (email.empty() && password.empty()) return;
  CloseWindow();
  InitInputText();
  // The type is fixed at the click, because SetLoginType may change loginType before the answer
  // arrives.
  const MailLoginType type = loginType;
  Ref<MailLoginWindow> self(this);
  auto answer = [self, type](const SignInResult& r) {
    MailLoginWindow* w = self.get();
    if (!w) return;
    LoginMessageWindow* m = w->loginMessageWindow.get();
    // Picks the flag that belongs to the attempt and sets it on failure too, so a success from an
    // earlier attempt does not linger. This must come before OpenWindow, which takes its title
    // from the outcome.
    if (m) (type == MailLoginType::REGISTER ? m->isRegisterSucceed : m->isLoginSucceed) = r.ok();
    if (r.ok()) {
      // Removes the error text that an earlier failed attempt may have left.
      if (m) m->InitMessage();
      if (DatabaseManager* db = DatabaseManager::Instance) {
        // The user id from the service becomes the player's id in each case: NEW makes a record
        // under it, EXIST sets up the one already there, and REGISTER moves the current player to
        // it.
        switch (type) {
          case MailLoginType::NEW: db->CreatePlayerData(r.user.userId, true); break;
          case MailLoginType::EXIST: db->SetupDatabasePlayerData(r.user.userId, nullptr); break;
          case MailLoginType::REGISTER: db->ChangePlayerID(r.user.userId); break;
        }
      } else {
        Log::Error("MailLoginWindow: no database manager to take the signed-in player " + r.user.userId);
      }
      Log::Info("signed in: " + r.user.displayName + " (" + r.user.userId + ")");
    } else {
      if (m) m->SetMessage(w->GetLoginErrorMessage(r.message));
      Log::Error("sign-in failed: " + r.message);
    }
    if (m) {
      // Set before opening, like the flag above, so the window knows which of the two outcomes it
      // reports.
      m->messageType = type == MailLoginType::REGISTER ? LoginMessageWindow::MessageType::MAIL_REGISTER
                                                       : LoginMessageWindow::MessageType::LOGIN;
      m->OpenWindow();
    }
  };
  if (!auth) {
    // The services never became available: the same outcome as the service's own refusal.
    SignInResult refused;
    refused.error = SignInError::Unavailable;
    refused.message = SignInErrorMessage(SignInError::Unavailable);
    // Posted instead of called directly, so that this refusal also comes back later, as an answer
    // from the service does.
    world().Post([answer, refused] { answer(refused); });
  } else if (type == MailLoginType::EXIST) {
    auth->SignIn(email, password, answer);
  } else {
    // NEW and REGISTER both create an account; they differ only in what the answer then does with
    // the user id.
    auth->CreateUser(email, password, answer);
  }
  // Must stay after the calls above, which still read the password.
  std::fill(password.begin(), password.end(), '\0');
}

}  // namespace bh
