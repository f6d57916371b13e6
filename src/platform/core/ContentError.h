#pragma once
// A problem in a content file, with where it is.
#include <cstdio>
#include <stdexcept>
#include <string>

namespace bh {

/// Text from content as it may appear in a one-line message: control characters escaped.
inline std::string EscapeControl(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out;
}

struct ContentError : std::runtime_error {
  ContentError(std::string file_, std::string place_, std::string message_)
      : std::runtime_error(EscapeControl(file_) + ": " + EscapeControl(place_) + ": " + EscapeControl(message_)),
        file(std::move(file_)), place(std::move(place_)), message(std::move(message_)) {}
  std::string file;
  std::string place;  ///< JSON pointer ("/objects/0/components/1") or "line L, column C"
  std::string message;
};

}  // namespace bh
