/*
 * Subscribes to the log on construction and keeps a copy of each line with its level, so a test
 * can ask afterwards what was written. Text has to match the whole line, not a part of it.
 */
#pragma once
// Collects the log lines written while it lives.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace bh::test {

class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture()
      : sub_(Log::Subscribe([this](LogLevel l, std::string_view m, std::string_view) { lines_.push_back({l, std::string(m)}); })) {}
  [[nodiscard]] const std::vector<Line>& lines() const { return lines_; }
  [[nodiscard]] bool Has(const std::string& text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
  }
  [[nodiscard]] bool Has(LogLevel level, const std::string& text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level && l.text == text; });
  }
  [[nodiscard]] int Count(const std::string& text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
  }
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  // Declared after lines_, so it is destroyed first and no callback can reach a vector that is
  // already gone.
  LogSubscription sub_;
};

}  // namespace bh::test
