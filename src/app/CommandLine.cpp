/*
 * Keeps the arguments after the program name as plain strings and searches them on each question.
 * Nothing is checked up front: Value throws UsageError when its flag ends the line, and Unknown
 * only lists the strays for the caller.
 */
#include "app/CommandLine.h"

#include <algorithm>

namespace bh {

CommandLine::CommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) args_.emplace_back(argv[i]);
}

bool CommandLine::Has(const std::string& flag) const {
  return std::find(args_.begin(), args_.end(), flag) != args_.end();
}

std::optional<std::string> CommandLine::Value(const std::string& flag) const {
  auto it = std::find(args_.begin(), args_.end(), flag);
  if (it == args_.end()) return std::nullopt;
  if (it + 1 == args_.end()) throw UsageError{flag + " needs a value"};
  return *(it + 1);
}

std::string CommandLine::Subcommand() const {
  if (args_.empty() || args_[0].starts_with("-")) return {};
  return args_[0];
}

std::vector<std::string> CommandLine::Unknown(const std::vector<std::string>& known) const {
  std::vector<std::string> out;
  // Only arguments that begin with "--" are judged, so "540x960" and "-h" pass.
  for (auto& a : args_)
    if (a.starts_with("--") && std::find(known.begin(), known.end(), a) == known.end()) out.push_back(a);
  return out;
}

}  // namespace bh
