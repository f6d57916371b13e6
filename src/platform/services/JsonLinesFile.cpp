#include "platform/services/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/ContentError.h"
#include "platform/core/JsonFile.h"

namespace bh {

namespace {
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};
}  // namespace

bool JsonLinesFile::Append(const nlohmann::json& record) {
  std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (file_.empty()) {
    memory_.push_back(line);
    return true;
  }
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  // One write() with O_APPEND: a crash leaves whole lines (at most a torn last one).
  Fd out{::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0644)};
  if (out.fd < 0) return Failed(errno);
  // A torn last line (a crash mid-write) is closed first, so that it alone is lost.
  struct stat st {};
  if (::fstat(out.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    Fd in{::open(file_.c_str(), O_RDONLY | O_CLOEXEC)};
    char last = '\n';
    if (in.fd >= 0 && ::pread(in.fd, &last, 1, st.st_size - 1) == 1 && last != '\n') line.insert(line.begin(), '\n');
  }
  const char* p = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    ssize_t n = ::write(out.fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Failed(n < 0 ? errno : EIO);
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  reported_ = false;
  return true;
}

bool JsonLinesFile::Failed(int error) {
  // Straight to stderr, once until it works again: the log's own sinks are JSON-lines files.
  if (!reported_)
    std::fprintf(stderr, "brindlehop: cannot append to %s (%s); its records are dropped\n", PathText(file_).c_str(),
                 std::strerror(error));
  reported_ = true;
  return false;
}

std::vector<nlohmann::json> JsonLinesFile::ReadAll(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::string text;
  try {
    text = ReadBoundedFile(file);
  } catch (const ContentError&) {
    return out;
  }
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    try {
      out.push_back(ParseJsonText(text.substr(at, end - at), PathText(file)));
    } catch (const ContentError&) {
    }
    at = end + 1;
  }
  return out;
}

}  // namespace bh
