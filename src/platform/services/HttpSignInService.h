#pragma once
// E-mail and password sign-in on brindlehop-server. The server hashes and checks the
// passwords; the answer's token is kept on the shared connection for the user id, so the
// database's writes to that player's record go out as that user.
#include <functional>
#include <memory>
#include <string>

#include "platform/services/ServerConnection.h"
#include "platform/services/SignInService.h"

namespace bh {

class HttpSignInService final : public ISignInService {
 public:
  /// `currentPlayer` answers the device's player id: a sign-in is made with its token, so the
  /// answered token also owns that id and the data transfer can move its record.
  HttpSignInService(std::shared_ptr<ServerConnection> server, ServerConnection::Poster post,
                    std::function<std::string()> currentPlayer);

  void CreateUser(std::string_view email, std::string_view password, SignInCallback done) override;
  void SignIn(std::string_view email, std::string_view password, SignInCallback done) override;

  /// The result a server answer stands for (the error names are SignInError's own).
  [[nodiscard]] static SignInResult ResultOf(const ServerConnection::Response& r);

 private:
  void Call(const char* target, std::string_view email, std::string_view password, bool creating, SignInCallback done);

  std::shared_ptr<ServerConnection> server_;
  ServerConnection::Poster post_;
  std::function<std::string()> currentPlayer_;
};

}  // namespace bh
