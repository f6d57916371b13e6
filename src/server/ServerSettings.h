#pragma once
// The server's settings: from a config file (lines "name = value", "#" comments) and the
// environment (BRINDLEHOP_<NAME>, which wins). No setting has a built-in secret.
#include <cstddef>
#include <string>

namespace bh::server {

struct ServerSettings {
  std::string databaseUrl;  ///< libpq connection string or URI; may hold a password: never logged
  std::string listen = "127.0.0.1";
  int port = 8787;
  int threads = 64;      ///< HTTP threads: each serves one client connection at a time
  int connections = 8;   ///< PostgreSQL connections, shared by the threads
  int tokenDays = 30;
  std::size_t maxBodyBytes = std::size_t{1} << 20;
  unsigned long long passwordOpsLimit = 2;
  std::size_t passwordMemLimitBytes = std::size_t{64} << 20;
  bool verifyRankings = true;    ///< ranking entries stand only on their re-run replays
  int verifyQueue = 4;           ///< ranking entries waiting or being re-run, at most
  int verifySeconds = 20;        ///< wall-clock time one replay's re-run may take
  long long verifyFrames = 72000;  ///< frames a replay may run (20 minutes at 60 a second)
  int testPauseInUpdateMs = 0;  ///< tests only: the server sleeps inside a multi-path update

  /// Reads `configFile` (when not empty) and then the environment. Empty on success, else
  /// the problem (naming the setting, never its value).
  std::string Load(const std::string& configFile);
};

}  // namespace bh::server
