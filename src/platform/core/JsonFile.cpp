/*
 * Reads a whole file under a byte limit and parses it as JSON under a nesting limit, reporting
 * failures of either step as ContentError. ReadJsonFile settles the name to show, then feeds
 * ReadBoundedFile's text to ParseJsonText. Line and column are worked out only once a parse has
 * failed, by scanning the text again. One UTF-8 scanner serves both the yes-or-no test and the
 * escaping of paths for messages.
 */
#include "platform/core/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/core/ContentError.h"

namespace bh {

namespace fs = std::filesystem;

namespace {

// Closes the descriptor on each way out of the reader, throws included.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::string LineColumn(const std::string& text, std::size_t byte) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Thrown from the parser callback; a type of its own keeps it apart from the library's exceptions.
struct TooDeep {};

// Error path only: where the first over-deep bracket or out-of-range number is, once the
// parser has said there is one (it does not say where).
enum class Problem { Depth, Number };
std::size_t Locate(const std::string& text, Problem what) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // Strings are skipped whole, so brackets and digits inside them do not count. A backslash
      // takes the next character along, so an escaped quote does not end the string.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '[' || c == '{') {
      // Counts from 1 at the outermost bracket while the parser callback counts from 0, so both
      // trip on the 129th level.
      if (++depth > MAX_JSON_DEPTH && what == Problem::Depth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i;
      while (end < text.size() && std::strchr("+-.eE0123456789", text[end])) ++end;
      // strtod gives infinity for a number such as 1e999.
      if (what == Problem::Number && !std::isfinite(std::strtod(text.substr(i, end - i).c_str(), nullptr))) return i;
      i = end - 1;
    }
  }
  return text.size();
}

}  // namespace

namespace {
// Length of the well-formed UTF-8 sequence at s[i], 0 when there is none.
std::size_t Utf8Length(std::string_view s, std::size_t i) noexcept {
  const auto b = static_cast<unsigned char>(s[i]);
  // Lead bytes 0xc0 and 0xc1 could only start overlong forms, and 0xf5 upward lies beyond Unicode,
  // so they get 0 like a stray continuation byte.
  const std::size_t len = b < 0x80 ? 1 : b >= 0xc2 && b < 0xe0 ? 2 : b >= 0xe0 && b < 0xf0 ? 3 : b >= 0xf0 && b < 0xf5 ? 4 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return 0;
  // A final one-byte character has no successor and stands in for it; the tests below concern only
  // longer sequences, whose second byte is known to exist here.
  const auto b1 = static_cast<unsigned char>(s[i + 1 < s.size() ? i + 1 : i]);
  if ((b == 0xe0 && b1 < 0xa0) || (b == 0xed && b1 >= 0xa0) || (b == 0xf0 && b1 < 0x90) || (b == 0xf4 && b1 >= 0x90))
    return 0;  // overlong, surrogate or beyond U+10FFFF
  return len;
}
}  // namespace

bool IsUtf8(std::string_view s) noexcept {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = Utf8Length(s, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string PathText(const fs::path& file) {
  const std::string& s = file.native();
  std::string out;
  static const char* HEX = "0123456789abcdef";
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t len = Utf8Length(s, i);
    // A malformed sequence is escaped one byte at a time, so scanning resumes at the very next
    // byte. A newline comes out as \x0a.
    if (len == 0 || (len == 1 && (b < 0x20 || b == 0x7f))) {
      out += "\\x";
      out += HEX[b >> 4];
      out += HEX[b & 15];
      ++i;
    } else {
      out.append(s, i, len);
      i += len;
    }
  }
  return out;
}

std::string ReadBoundedFile(const fs::path& file, std::size_t maxBytes, const std::string& name) {
  const std::string shown = name.empty() ? PathText(file) : name;
  // Looked at before opening: opening some devices already waits or has effects.
  auto check = [&](const struct stat& st) {
    if (S_ISDIR(st.st_mode)) throw ContentError(shown, "/", "is a directory, not a file");
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) throw ContentError(shown, "/", "not a regular file");
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > maxBytes)
      throw ContentError(shown, "/", "file too large (" + std::to_string(st.st_size) + " bytes; at most " +
                                         std::to_string(maxBytes) + ")");
  };
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0)
    throw ContentError(shown, "/", std::string("cannot read the file (") + std::strerror(errno) + ")");
  check(st);
  Fd in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)};
  if (in.fd < 0) throw ContentError(shown, "/", std::string("cannot read the file (") + std::strerror(errno) + ")");
  // Checked again on the open descriptor, since the path may have come to name something else
  // after the first look.
  if (::fstat(in.fd, &st) != 0) throw ContentError(shown, "/", "cannot read the file");
  check(st);
  std::string out;
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ContentError(shown, "/", std::string("cannot read the file (") + std::strerror(errno) + ")");
    }
    if (n == 0) break;
    // A pipe has no size to check beforehand and a regular file may grow while read, so the bound
    // is applied before each append. Exactly maxBytes still passes.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes)
      throw ContentError(shown, "/", "file too large (more than " + std::to_string(maxBytes) + " bytes)");
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

nlohmann::json ParseJsonText(const std::string& text, const std::string& name) {
  const nlohmann::json::parser_callback_t bound = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
        depth >= MAX_JSON_DEPTH)
      throw TooDeep{};
    return true;
  };
  try {
    return nlohmann::json::parse(text, bound);
  } catch (const TooDeep&) {
    throw ContentError(name, LineColumn(text, Locate(text, Problem::Depth)),
                       "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
  } catch (const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    auto pos = what.find("syntax error");
    // The library's byte position is one-based, hence the minus 1. Its message is cut to start at
    // "syntax error", as the place is already given.
    throw ContentError(name, LineColumn(text, e.byte > 0 ? e.byte - 1 : 0),
                       pos == std::string::npos ? what : what.substr(pos));
  } catch (const nlohmann::json::out_of_range&) {
    throw ContentError(name, LineColumn(text, Locate(text, Problem::Number)), "number out of range");
  } catch (const nlohmann::json::exception& e) {
    // The library types caught above derive from this one, so this handler has to come last.
    throw ContentError(name, "/", std::string("malformed JSON: ") + e.what());
  }
}

nlohmann::json ReadJsonFile(const fs::path& file, const std::string& name) {
  const std::string shown = name.empty() ? PathText(file) : name;
  return ParseJsonText(ReadBoundedFile(file, MAX_READ_FILE_BYTES, shown), shown);
}

}  // namespace bh
