#include "platform/core/Log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace bh {

namespace {
// The server logs from its request threads and its verify worker at once. One lock keeps
// each line whole and the listeners consistent; it is held while listeners run, so a
// subscription that ends waits for a line being handed to it. Recursive: a listener may log.
struct LogState {
  std::recursive_mutex mutex;
  std::map<int, LogListener> listeners;
  int nextId = 1;
  std::atomic<bool> echo{true};
  std::atomic<LogLevel> echoLevel{LogLevel::Log};
};
LogState& State() {
  static LogState s;
  return s;
}
// Per thread: a listener that logs must not recurse, and must not keep other threads'
// lines from the listeners.
thread_local bool dispatching = false;

void Unsubscribe(int id) {
  LogState& s = State();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  s.listeners.erase(id);
}
}  // namespace

std::string_view LogLevelName(LogLevel l) noexcept {
  switch (l) {
    case LogLevel::Log: return "Log";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Assert: return "Assert";
    case LogLevel::Exception: return "Exception";
  }
  return "Log";
}

LogSubscription& LogSubscription::operator=(LogSubscription&& o) noexcept {
  if (this != &o) {
    if (id_) Unsubscribe(id_);
    id_ = o.id_;
    o.id_ = 0;
  }
  return *this;
}
LogSubscription::~LogSubscription() {
  if (id_) Unsubscribe(id_);
}

namespace Log {

std::string CaptureStackTrace(int skip) {
  void* frames[48];
  int n = backtrace(frames, 48);
  std::unique_ptr<char*, decltype(&std::free)> syms(backtrace_symbols(frames, n), &std::free);
  std::string out;
  for (int i = skip + 1; i < n && syms; ++i) {
    std::string line = syms.get()[i];
    // "binary(mangled+0x12) [0x...]": demangle the middle part when possible.
    auto open = line.find('('), plus = line.find('+', open == std::string::npos ? 0 : open);
    if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
      std::string mangled = line.substr(open + 1, plus - open - 1);
      int status = 0;
      std::unique_ptr<char, decltype(&std::free)> dem(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                       &std::free);
      if (status == 0 && dem) line = dem.get();
    }
    out += line;
    out += '\n';
  }
  return out;
}

void Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  const bool severe = level == LogLevel::Error || level == LogLevel::Assert || level == LogLevel::Exception;
  // Taken before the lock: it walks this thread's own stack.
  const std::string stack = severe && !dispatching ? CaptureStackTrace(2) : std::string();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  if (s.echo && static_cast<int>(level) >= static_cast<int>(s.echoLevel.load())) {
    const char* prefix = level == LogLevel::Log ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
  }
  if (dispatching) return;  // a listener that logs must not recurse
  struct Dispatching {
    Dispatching() { dispatching = true; }
    ~Dispatching() { dispatching = false; }
  } scope;
  auto copy = s.listeners;  // listeners may unsubscribe while called
  for (auto& [id, fn] : copy) fn(level, message, stack);
}

void Info(std::string_view m) { Write(LogLevel::Log, m); }
void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Error(std::string_view m) { Write(LogLevel::Error, m); }
void Assert(bool condition, std::string_view m) {
  if (!condition) Write(LogLevel::Assert, m);
}
LogSubscription Subscribe(LogListener listener) {
  LogState& s = State();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  int id = s.nextId++;
  s.listeners.emplace(id, std::move(listener));
  return LogSubscription(id);
}
void SetEcho(bool echo) { State().echo = echo; }
void SetEchoLevel(LogLevel min) { State().echoLevel = min; }

}  // namespace Log
}  // namespace bh
