#pragma once
// The crash-report service: records exceptions for whoever looks after the game.
#include <string_view>

namespace bh {

class ICrashReporter {
 public:
  virtual ~ICrashReporter() = default;
  /// Records one exception with its whole message (stack trace included by the caller).
  virtual void RecordException(std::string_view message) = 0;
};

}  // namespace bh
