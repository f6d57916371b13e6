#include "platform/services/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdlib>

#include "platform/core/ContentError.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"

namespace bh {

namespace fs = std::filesystem;

fs::path DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "brindlehop";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "brindlehop";
  return fs::temp_directory_path() / "brindlehop";
}

namespace {

bool WriteAll(int fd, const std::string& contents) {
  std::size_t off = 0;
  while (off < contents.size()) {
    ssize_t n = ::write(fd, contents.data() + off, contents.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    off += static_cast<std::size_t>(n);
  }
  return true;
}

// A device, a pipe or a terminal is written as it is: renaming a file over it would replace
// the device node itself (/dev/null for every process when run as root).
bool WriteInPlace(const fs::path& file, const std::string& contents) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    Log::Error("cannot write " + file.string() + " (" + std::strerror(errno) + ")");
    return false;
  }
  const bool ok = WriteAll(fd, contents);
  ::close(fd);
  if (!ok) Log::Error("cannot write " + file.string());
  return ok;
}

// Where a chain of symbolic links ends, so that the file replaced is the one pointed to
// and the link stays a link (a dangling link gets its target created).
fs::path FinalTarget(fs::path p) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat ls {};
    if (::lstat(p.c_str(), &ls) != 0 || !S_ISLNK(ls.st_mode)) return p;
    std::error_code ec;
    fs::path link = fs::read_symlink(p, ec);
    if (ec) return p;
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return p;
}

}  // namespace

bool WriteFileAtomic(const fs::path& requested, const std::string& contents) {
  std::error_code ec;
  struct stat st {};
  if (::stat(requested.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) {
      Log::Error("cannot write " + requested.string() + ": it is a directory");
      return false;
    }
    return WriteInPlace(requested, contents);
  }
  // A regular file or a new one: replaced whole. realpath also resolves /proc/self/fd links.
  fs::path file = FinalTarget(requested);
  if (fs::path real = fs::canonical(requested, ec); !ec) file = real;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  fs::path tmp = file;
  tmp += ".tmp-" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("cannot write " + file.string());
    return false;
  }
  if (!WriteAll(fd, contents)) {
    ::close(fd);
    fs::remove(tmp, ec);
    Log::Error("cannot write " + file.string());
    return false;
  }
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced || ::rename(tmp.c_str(), file.c_str()) != 0) {
    fs::remove(tmp, ec);
    Log::Error("cannot replace " + file.string());
    return false;
  }
  // Make the rename itself durable.
  if (int dfd = ::open(file.has_parent_path() ? file.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool ReadFile(const fs::path& file, std::string& out) {
  try {
    out = ReadBoundedFile(file);
    return true;
  } catch (const ContentError&) {
    return false;
  }
}

}  // namespace bh
