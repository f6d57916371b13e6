#pragma once
// Crash reports appended as JSON lines ({"time", "message"}) to a file of the data directory.
#include <filesystem>

#include "platform/services/CrashReporter.h"
#include "platform/services/JsonLinesFile.h"

namespace bh {

class JsonLinesCrashReporter final : public ICrashReporter {
 public:
  /// An empty path keeps the reports in memory.
  explicit JsonLinesCrashReporter(std::filesystem::path file) : out_(std::move(file)) {}
  void RecordException(std::string_view message) override;
  [[nodiscard]] const JsonLinesFile& out() const noexcept { return out_; }

 private:
  JsonLinesFile out_;
};

}  // namespace bh
