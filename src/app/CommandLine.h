#pragma once
// Reading "--name value" options of the program's commands.
#include <optional>
#include <string>
#include <vector>

namespace bh {

class CommandLine {
 public:
  CommandLine(int argc, char** argv);
  explicit CommandLine(std::vector<std::string> args) : args_(std::move(args)) {}
  [[nodiscard]] bool Has(const std::string& flag) const;
  /// Value after `flag`; nullopt when absent. A flag without a value is an error.
  [[nodiscard]] std::optional<std::string> Value(const std::string& flag) const;
  [[nodiscard]] const std::vector<std::string>& args() const noexcept { return args_; }
  /// First argument when it does not start with "-" (a subcommand such as "db").
  [[nodiscard]] std::string Subcommand() const;
  /// Flags present that are not in `known`; for a clear usage error.
  [[nodiscard]] std::vector<std::string> Unknown(const std::vector<std::string>& known) const;

 private:
  std::vector<std::string> args_;
};

/// A usage problem: printed as one line, exit code 2.
struct UsageError {
  std::string message;
};

}  // namespace bh
