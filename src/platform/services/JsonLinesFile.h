#pragma once
// An append-only file of JSON lines: each record is one line, written and flushed whole.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bh {

class JsonLinesFile {
 public:
  /// An empty path keeps the lines in memory only.
  explicit JsonLinesFile(std::filesystem::path file) : file_(std::move(file)) {}
  /// False when the line could not be written; the first failure in a row is said on stderr
  /// (not logged: a sink of the log uses this). A torn last line is ended before appending.
  bool Append(const nlohmann::json& record);
  [[nodiscard]] const std::filesystem::path& file() const noexcept { return file_; }
  /// Every line written by this process when in memory; read the file otherwise.
  [[nodiscard]] const std::vector<std::string>& memoryLines() const noexcept { return memory_; }
  /// Every record of a file, skipping lines that do not parse.
  [[nodiscard]] static std::vector<nlohmann::json> ReadAll(const std::filesystem::path& file);

 private:
  std::filesystem::path file_;
  bool Failed(int error);

  std::vector<std::string> memory_;
  bool reported_ = false;
};

}  // namespace bh
