#pragma once
// Reads the player records a run left in its data directory, through the program's own
// `db get Player` command (what a person would look at).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Commands.h"

namespace bh::test {

/// A tree of the run's database ("Player", "Ranking", ...); null when the command fails or
/// prints no JSON.
inline nlohmann::json TreeIn(const std::filesystem::path& dataDir, const std::string& path) {
  const std::string data = dataDir.string();
  const char* argv[] = {"brindlehop", "db", "get", path.c_str(), "--data-dir", data.c_str()};
  ::testing::internal::CaptureStdout();
  const int code = RunCommand(6, const_cast<char**>(argv));
  auto players = nlohmann::json::parse(::testing::internal::GetCapturedStdout(), nullptr, false);
  return code == 0 && !players.is_discarded() ? players : nlohmann::json();
}

/// The "Player" tree of the run's database.
inline nlohmann::json PlayersIn(const std::filesystem::path& dataDir) { return TreeIn(dataDir, "Player"); }

}  // namespace bh::test
