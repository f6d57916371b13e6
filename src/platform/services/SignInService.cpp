/*
 * Holds the rules for e-mail sign-in as free functions without shared state: input checks, the
 * texts and keys of errors, the stored form of an address, new user ids and the hold after failed
 * attempts. The input check runs from the simplest fault to the most detailed and returns the
 * first one found, which the two error functions then turn into a message or a text-table key.
 */
#include "platform/services/SignInService.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace bh {

const char* SignInErrorMessage(SignInError e) noexcept {
  switch (e) {
    case SignInError::None: return "";
    case SignInError::MissingEmailAndPassword: return "Empty email or password.";
    case SignInError::MissingEmail: return "An email address must be provided.";
    case SignInError::MissingPassword: return "A password must be provided.";
    case SignInError::InvalidEmail: return "The email address is badly formatted.";
    case SignInError::WeakPassword: return "The given password is invalid. [ Use 8 to 1024 characters ]";
    case SignInError::EmailAlreadyInUse: return "The email address is already in use by another account.";
    case SignInError::UnknownEmail: return "There is no account for this email address.";
    case SignInError::WrongPassword: return "The password is wrong for this email address.";
    case SignInError::Unavailable: return "The sign-in service is unavailable. Try again later.";
    case SignInError::Internal: return "An internal error has occurred in the sign-in service.";
  }
  return "";
}

const char* SignInErrorKey(SignInError e) noexcept {
  switch (e) {
    case SignInError::EmailAlreadyInUse:
    case SignInError::WeakPassword: return "MAIL_LOGIN_ERROR1";
    case SignInError::InvalidEmail: return "MAIL_LOGIN_ERROR3";
    case SignInError::MissingEmailAndPassword: return "MAIL_LOGIN_ERROR4";
    case SignInError::MissingPassword: return "MAIL_LOGIN_ERROR5";
    case SignInError::MissingEmail: return "MAIL_LOGIN_ERROR6";
    case SignInError::UnknownEmail: return "MAIL_LOGIN_ERROR7";
    case SignInError::WrongPassword: return "MAIL_LOGIN_ERROR8";
    // None, Unavailable and Internal have no key, so the caller gets "".
    default: return "";
  }
}

namespace {
// isalnum depends on the locale and may accept bytes above ASCII, so the second test shuts them
// out.
bool IsAlnum(char c) noexcept { return std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80; }
bool IsLocalChar(char c) noexcept {
  if (IsAlnum(c)) return true;
  for (char s : std::string_view("!#$%&'*+-/=?^_`{|}~")) if (c == s) return true;
  return false;
}
}  // namespace

bool IsValidEmailAddress(std::string_view email) noexcept {
  if (email.size() > 254) return false;
  const auto at = email.find('@');
  if (at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view local = email.substr(0, at), domain = email.substr(at + 1);
  // Dots may only stand between other characters: "a.b" passes, while ".a", "a." and "a..b" do
  // not.
  if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' ||
      local.find("..") != std::string_view::npos)
    return false;
  for (char c : local) if (c != '.' && !IsLocalChar(c)) return false;
  int labels = 0;
  bool tldHasLetter = false;
  std::size_t start = 0;
  while (true) {
    const auto dot = domain.find('.', start);
    const std::string_view label = domain.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // An empty label also catches a domain that is empty, starts or ends with a dot, or has two in
    // a row.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    tldHasLetter = false;
    for (char c : label) {
      if (c != '-' && !IsAlnum(c)) return false;
      if (std::isalpha(static_cast<unsigned char>(c))) tldHasLetter = true;
    }
    ++labels;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return labels >= 2 && tldHasLetter;
}

SignInError CheckSignInInput(std::string_view email, std::string_view password, bool newAccount) noexcept {
  if (email.empty() && password.empty()) return SignInError::MissingEmailAndPassword;
  if (email.empty()) return SignInError::MissingEmail;
  if (password.empty()) return SignInError::MissingPassword;
  if (!IsValidEmailAddress(email)) return SignInError::InvalidEmail;
  // Password length is judged only for a new account; a sign-in with a short password goes on to
  // the account check.
  if (newAccount) {
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). Eight two-byte letters
    // are 8 characters and pass the minimum, though they take 16 bytes; the maximum is measured in
    // bytes.
    const auto codePoints = static_cast<std::size_t>(
        std::count_if(password.begin(), password.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
    if (codePoints < static_cast<std::size_t>(ISignInService::MIN_PASSWORD_CHARS) || password.size() > ISignInService::MAX_PASSWORD_BYTES)
      return SignInError::WeakPassword;
  }
  return SignInError::None;
}

std::string SignInAddressKey(std::string_view email) {
  std::string out(email);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return out;
}

// Without an "@", find gives npos and the whole text is the name.
std::string SignInDisplayName(std::string_view email) { return std::string(email.substr(0, email.find('@'))); }

std::string NewSignInUserId() {
  static const char ALPHABET[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string id;
  // Refused bytes can leave a batch of 32 short of 28 characters, so the loop draws again until
  // the id is full.
  while (id.size() < 28) {
    unsigned char b[32];
    randombytes_buf(b, sizeof b);
    for (unsigned char ch : b)
      if (ch < 248 && id.size() < 28) id += ALPHABET[ch % 62];  // 248 = 4 * 62: no bias
  }
  return id;
}

double SignInFailureDelaySeconds(int failures) noexcept {
  if (failures <= 1) return 0.0;
  // Two failures give 2^0 = 1 s, three give 2 s, seven give 32 s, and eight would give 64 s but
  // are cut to 60. Capping the exponent at 10 keeps the power small for large counts.
  return std::min(60.0, std::ldexp(1.0, std::min(failures - 2, 10)));
}

}  // namespace bh
