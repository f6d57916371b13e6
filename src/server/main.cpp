// brindlehop-server: the hosted player database and sign-in service (docs/server.md).
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "server/HttpApi.h"
#include "server/ServerSettings.h"

int main(int argc, char** argv) {
  std::string config;
  for (int i = 1; i < argc; ++i) {
    // "--config" as the last argument has no file after it, so it gets the usage text like an
    // unknown argument. When the option is repeated, the last file counts.
    if (std::strcmp(argv[i], "--config") == 0 && i + 1 < argc) {
      config = argv[++i];
    } else {
      std::fprintf(stderr, "usage: brindlehop-server [--config FILE]\n"
                           "settings (file lines \"name = value\", or BRINDLEHOP_<NAME> in the environment):\n"
                           "  database_url (required), listen, port, threads, connections, token_days, max_body_bytes,\n"
                           "  password_ops_limit, password_mem_mib, verify_rankings, verify_queue,\n"
                           "  verify_seconds, verify_frames\n");
      return 2;
    }
  }
  bh::server::ServerSettings settings;
  // Without "--config" the name is empty and Load reads the environment alone. Bad settings exit
  // with 2, as bad arguments do.
  if (std::string problem = settings.Load(config); !problem.empty()) {
    bh::Log::Error("brindlehop-server: " + problem);
    return 2;
  }
  return bh::server::RunServer(settings);
}
