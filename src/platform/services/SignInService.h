#pragma once
// The hosted e-mail and password sign-in service. Every answer arrives later on the main
// loop, never inside the call, as a remote service would deliver it.
#include <functional>
#include <string>
#include <string_view>

namespace bh {

/// Why a call failed. The message text of each is fixed English (SignInErrorMessage); the
/// windows show it or map it to a text-table key (SignInErrorKey).
enum class SignInError {
  None,
  MissingEmailAndPassword,
  MissingEmail,
  MissingPassword,
  InvalidEmail,
  WeakPassword,      ///< fewer than MIN_PASSWORD_CHARS characters, or more than MAX_PASSWORD_BYTES bytes
  EmailAlreadyInUse,
  UnknownEmail,
  WrongPassword,
  Unavailable,       ///< the service cannot be used (its store is unreadable, or a test fault)
  Internal,
};

struct SignInUser {
  std::string userId;       ///< stable for the account's life; a valid database key
  std::string displayName;
};

struct SignInResult {
  SignInError error = SignInError::None;
  std::string message;  ///< empty on success
  SignInUser user;      ///< filled on success
  [[nodiscard]] bool ok() const noexcept { return error == SignInError::None; }
};

using SignInCallback = std::function<void(const SignInResult&)>;

class ISignInService {
 public:
  static constexpr int MIN_PASSWORD_CHARS = 8;
  static constexpr std::size_t MAX_PASSWORD_BYTES = 1024;

  virtual ~ISignInService() = default;
  /// A new account; answers the signed-in user.
  virtual void CreateUser(std::string_view email, std::string_view password, SignInCallback done) = 0;
  virtual void SignIn(std::string_view email, std::string_view password, SignInCallback done) = 0;
};

/// The service's own English text of an error ("" for None).
[[nodiscard]] const char* SignInErrorMessage(SignInError e) noexcept;
/// The text-table key the windows show for the error in Japanese, "" where the message is
/// shown unchanged.
[[nodiscard]] const char* SignInErrorKey(SignInError e) noexcept;
/// local@domain in printable ASCII: at most 64 characters before the "@", a domain of at
/// least two dot-separated labels of letters, digits and inner hyphens, 254 in all.
[[nodiscard]] bool IsValidEmailAddress(std::string_view email) noexcept;

// The rules every sign-in service applies alike (the embedded one and the server).
/// The input checks of both calls, before any account is looked at (None when they pass);
/// a new account also needs a password of MIN_PASSWORD_CHARS to MAX_PASSWORD_BYTES.
[[nodiscard]] SignInError CheckSignInInput(std::string_view email, std::string_view password, bool newAccount) noexcept;
/// The stored form of an address: ASCII lower-cased, so addresses compare case-insensitively.
[[nodiscard]] std::string SignInAddressKey(std::string_view email);
/// A new account's display name: the part of its address before the "@", as typed.
[[nodiscard]] std::string SignInDisplayName(std::string_view email);
/// 28 random letters and digits (libsodium's random source); a valid database key.
[[nodiscard]] std::string NewSignInUserId();
/// How long an address is held after its `failures`-th failed sign-in in a row: none after
/// the first, then 1 s doubling up to 60 s.
[[nodiscard]] double SignInFailureDelaySeconds(int failures) noexcept;
/// Failures of one address are forgotten this long after the last one.
inline constexpr double SIGN_IN_FAILURE_MEMORY_SECONDS = 15.0 * 60.0;

}  // namespace bh
