#pragma once
// The game's log: plain, warning and error lines (assertions count as errors), with listeners.
#include <functional>
#include <string>
#include <string_view>

namespace bh {

enum class LogLevel { Log, Warning, Error, Assert, Exception };

[[nodiscard]] std::string_view LogLevelName(LogLevel l) noexcept;

/// Receives every line; `stackTrace` is filled for errors and assertions only.
using LogListener = std::function<void(LogLevel level, std::string_view message, std::string_view stackTrace)>;

/// A listener that unregisters itself when it goes out of scope.
class LogSubscription {
 public:
  LogSubscription() = default;
  explicit LogSubscription(int id) : id_(id) {}
  LogSubscription(LogSubscription&& o) noexcept : id_(o.id_) { o.id_ = 0; }
  LogSubscription& operator=(LogSubscription&& o) noexcept;
  ~LogSubscription();

 private:
  int id_ = 0;
};

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
/// Logs an assertion failure when `condition` is false.
void Assert(bool condition, std::string_view message);
void Write(LogLevel level, std::string_view message);
[[nodiscard]] LogSubscription Subscribe(LogListener listener);
/// Whether lines are echoed to stderr (on by default; tests may mute it).
void SetEcho(bool echo);
/// Minimum level echoed (listeners still get everything).
void SetEchoLevel(LogLevel min);
[[nodiscard]] std::string CaptureStackTrace(int skip = 1);
}  // namespace Log

}  // namespace bh
