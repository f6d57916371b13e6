#pragma once
// Analytics events appended as JSON lines ({"time", "event", "params"}) to a file of the data directory.
#include <filesystem>

#include "platform/services/Analytics.h"
#include "platform/services/JsonLinesFile.h"

namespace bh {

class JsonLinesAnalytics final : public IAnalytics {
 public:
  /// An empty path keeps the events in memory.
  explicit JsonLinesAnalytics(std::filesystem::path file) : out_(std::move(file)) {}
  void LogEvent(std::string_view name, const AnalyticsParams& params = {}) override;
  [[nodiscard]] const JsonLinesFile& out() const noexcept { return out_; }

 private:
  JsonLinesFile out_;
};

}  // namespace bh
