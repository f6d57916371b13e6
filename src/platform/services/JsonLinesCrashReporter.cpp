#include "platform/services/JsonLinesCrashReporter.h"

#include <chrono>

namespace bh {

void JsonLinesCrashReporter::RecordException(std::string_view message) {
  using namespace std::chrono;
  const long long ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // No logging on failure: this runs from the log's own error listener.
  out_.Append({{"time", ms}, {"message", std::string(message)}});
}

}  // namespace bh
