#pragma once
// The server's HTTP JSON API (docs/server.md): routes, request checks and answers. Each
// request runs on one of the listener's threads with that thread's own PostgreSQL connection.
#include "server/ServerSettings.h"

namespace bh::server {

/// Prepares the schema, listens and serves until SIGTERM or SIGINT. Prints the listening
/// URL on stdout. Answers the process exit code.
int RunServer(const ServerSettings& settings);

}  // namespace bh::server
