/*
 * Runs the test server by calling scripts/server.sh and reading its exit status and output. The
 * constructor makes a temporary folder and starts the server, and the other operations pass that
 * same folder back to the script. Failures come back as a status, an empty url or a skip reason,
 * not as exceptions.
 */
#include "common/LocalServer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sys/wait.h>

namespace bh::test {

namespace {
// Wraps text as one shell word. A quote inside closes the string, adds an escaped quote and
// reopens it, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
}  // namespace

LocalServer& LocalServer::Shared() {
  static LocalServer s;
  return s;
}

std::string LocalServer::Script(const std::string& args, const std::string& env, int& status) const {
  // Tests hash passwords at the lowest cost the server takes. Ranking entries are taken as
  // sent (the rule and load tests write plain entries) unless `env` asks for verification.
  const std::string cmd = "env BRINDLEHOP_SERVER_PROGRAM=" + Quote(BH_SERVER_PROGRAM) +
                          " BRINDLEHOP_PASSWORD_MEM_MIB=19 BRINDLEHOP_VERIFY_RANKINGS=0 " + env +
                          " " + Quote(std::string(BH_SOURCE_DIR) + "/scripts/server.sh") + " --dir " + Quote(dir_) + " " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    status = -1;
    return "cannot run scripts/server.sh";
  }
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  const int rc = pclose(p);
  // A script ended by a signal has no exit code and counts as -1, like one that could not be run.
  status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

LocalServer::LocalServer() {
  char tmpl[] = "/tmp/bh-server-XXXXXX";
  if (!mkdtemp(tmpl)) {
    skipReason_ = "cannot make a temporary folder";
    return;
  }
  dir_ = tmpl;
  int status = 0;
  const std::string out = Script("--port 0 --detach", "", status);
  std::smatch m;
  if (status == 0 && std::regex_search(out, m, std::regex("listening on (http://[0-9.:]+)"))) {
    url_ = m[1];
    return;
  }
  // The script exits with 3 when PostgreSQL is missing.
  notInstalled_ = status == 3;
  skipReason_ = notInstalled_ ? "PostgreSQL is not installed: " + out : "the local server did not start: " + out;
}

LocalServer::~LocalServer() {
  // Without a folder nothing was started, so there is nothing to stop or delete.
  if (dir_.empty()) return;
  int status = 0;
  Script("--stop", "", status);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string LocalServer::databaseUrl() const {
  std::ifstream in(dir_ + "/server.conf");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("database_url = ", 0) == 0) return line.substr(15);
  return {};
}

LocalServer::Process LocalServer::StartProcess(const std::string& env) {
  int status = 0;
  const std::string out = Script("--add", env, status);
  std::smatch m;
  Process p;
  if (status == 0 && std::regex_search(out, m, std::regex("listening on (http://[0-9.:]+) \\(pid ([0-9]+)\\)"))) {
    p.url = m[1];
    p.pid = std::atoi(m[2].str().c_str());
  }
  return p;
}

bool LocalServer::StopDatabase() {
  int status = 0;
  Script("--stop-db", "", status);
  return status == 0;
}

bool LocalServer::StartDatabase() {
  int status = 0;
  Script("--db-only", "", status);
  return status == 0;
}

bool LocalServer::Reset() {
  int status = 0;
  Script("--reset", "", status);
  return status == 0;
}

}  // namespace bh::test
