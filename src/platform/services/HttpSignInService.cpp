/*
 * Turns sign-up and sign-in into one server request each, and the answer into a SignInResult. Both
 * entry points share Call, which checks the input locally and sends nothing when that check fails.
 * A good answer's token is stored on the shared connection before the caller is told, so the
 * callback can already act as the signed-in user.
 */
#include "platform/services/HttpSignInService.h"

#include "platform/core/Log.h"

namespace bh {

namespace {
// Parallel to NAMES: the error at index i has its server name at index i there, so an entry is
// added, removed or moved in both together.
constexpr SignInError NAMED[] = {
    SignInError::MissingEmailAndPassword, SignInError::MissingEmail, SignInError::MissingPassword,
    SignInError::InvalidEmail, SignInError::WeakPassword, SignInError::EmailAlreadyInUse,
    SignInError::UnknownEmail, SignInError::WrongPassword, SignInError::Unavailable, SignInError::Internal};
constexpr const char* NAMES[] = {"MissingEmailAndPassword", "MissingEmail", "MissingPassword", "InvalidEmail",
                                 "WeakPassword", "EmailAlreadyInUse", "UnknownEmail", "WrongPassword",
                                 "Unavailable", "Internal"};

SignInResult Failure(SignInError e, std::string message = {}) {
  SignInResult r;
  r.error = e;
  r.message = message.empty() ? SignInErrorMessage(e) : std::move(message);
  return r;
}
}  // namespace

HttpSignInService::HttpSignInService(std::shared_ptr<ServerConnection> server, ServerConnection::Poster post,
                                     std::function<std::string()> currentPlayer)
    : server_(std::move(server)), post_(std::move(post)), currentPlayer_(std::move(currentPlayer)) {}

// Transport trouble and status 503 are tested before the body is looked at. An ok answer without a
// non-empty userId text becomes Internal, so a successful result from here carries an id.
SignInResult HttpSignInService::ResultOf(const ServerConnection::Response& r) {
  if (!r.transport.empty() || r.status == 503) return Failure(SignInError::Unavailable);
  if (r.ok()) {
    const auto& b = r.body;
    if (b.is_object() && b.contains("userId") && b["userId"].is_string() && !b["userId"].get<std::string>().empty()) {
      SignInResult ok;
      ok.user.userId = b["userId"].get<std::string>();
      if (b.contains("displayName") && b["displayName"].is_string()) ok.user.displayName = b["displayName"].get<std::string>();
      return ok;
    }
    return Failure(SignInError::Internal);
  }
  const std::string name = r.errorName();
  for (std::size_t i = 0; i < std::size(NAMES); ++i)
    if (name == NAMES[i]) return Failure(NAMED[i]);
  // An error the game has no name for: its message is shown as the server wrote it.
  std::string message;
  if (r.body.is_object() && r.body.contains("message") && r.body["message"].is_string())
    message = r.body["message"].get<std::string>();
  // With no message text in the body this stays empty, and Failure puts in the standard text for
  // Internal.
  return Failure(SignInError::Internal, message);
}

void HttpSignInService::CreateUser(std::string_view email, std::string_view password, SignInCallback done) {
  Call("/v1/auth/signup", email, password, true, std::move(done));
}

void HttpSignInService::SignIn(std::string_view email, std::string_view password, SignInCallback done) {
  Call("/v1/auth/signin", email, password, false, std::move(done));
}

void HttpSignInService::Call(const char* target, std::string_view email, std::string_view password, bool creating,
                             SignInCallback done) {
  if (const SignInError e = CheckSignInInput(email, password, creating); e != SignInError::None) {
    // Posted rather than called here, so a refused input is also answered through the loop.
    post_([done = std::move(done), e] {
      if (done) done(Failure(e));
    }, 0.0f);
    return;
  }
  // Held weakly so that the waiting callback does not keep the connection alive. The callback does
  // not capture this either, so it needs no member of the service when the answer comes.
  std::weak_ptr<ServerConnection> server = server_;
  // Read once, before sending: the answered token goes to the id the request was made as, even if
  // the current player changes meanwhile.
  const std::string device = currentPlayer_ ? currentPlayer_() : std::string();
  nlohmann::json body{{"email", std::string(email)}, {"password", std::string(password)}};
  server_->SendAs(device, "POST", target, body, [server, device, done = std::move(done)](const ServerConnection::Response& r) {
    SignInResult result = ResultOf(r);
    if (result.ok()) {
      const auto& b = r.body;
      if (auto s = server.lock(); s && b.contains("token") && b["token"].is_string()) {
        // The answered token owns the account and the device player it was made from.
        s->SetToken(result.user.userId, b["token"].get<std::string>(), true);
        if (!device.empty() && device != result.user.userId) s->SetToken(device, b["token"].get<std::string>());
      }
    } else if (result.error == SignInError::Unavailable || result.error == SignInError::Internal) {
      Log::Warning("sign-in: " + r.Describe());
    }
    if (done) done(result);
  }, true, server_->options().signInTimeoutMs);
}

}  // namespace bh
