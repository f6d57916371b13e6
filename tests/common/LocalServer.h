#pragma once
// A private PostgreSQL and brindlehop-server for tests: started once per test program
// through scripts/server.sh (a fresh folder under /tmp, a unix socket, a free loopback port)
// and stopped when the program ends.
#include <string>

namespace bh::test {

class LocalServer {
 public:
  /// The program's one instance, started on first use.
  static LocalServer& Shared();
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  [[nodiscard]] bool available() const noexcept { return !url_.empty(); }
  /// Why it does not run ("PostgreSQL is not installed ..." when that is the reason).
  [[nodiscard]] const std::string& skipReason() const noexcept { return skipReason_; }
  /// It does not run because PostgreSQL is missing (a test skips); any other reason is a failure.
  [[nodiscard]] bool notInstalled() const noexcept { return notInstalled_; }
  /// "http://127.0.0.1:PORT" of the first server process.
  [[nodiscard]] const std::string& url() const noexcept { return url_; }
  /// The folder holding PostgreSQL, the server logs and server.conf.
  [[nodiscard]] const std::string& dir() const noexcept { return dir_; }
  /// The libpq connection string of the database (from server.conf).
  [[nodiscard]] std::string databaseUrl() const;

  struct Process {
    std::string url;
    int pid = 0;
  };
  /// One more server process on the same database; `env` ("NAME=value ...") is added to
  /// its environment. url empty on failure.
  Process StartProcess(const std::string& env = {});
  /// Empties the database (every table), so a case starts from an empty tree.
  bool Reset();
  /// Stops or starts PostgreSQL alone (the server processes keep running).
  bool StopDatabase();
  bool StartDatabase();

 private:
  LocalServer();
  std::string Script(const std::string& args, const std::string& env, int& status) const;

  std::string dir_;
  std::string url_;
  std::string skipReason_;
  bool notInstalled_ = false;
};

}  // namespace bh::test
