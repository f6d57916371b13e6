// The server's settings: a config file and the environment, and no secret in any message or log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "server/ServerClient.h"
#include "server/ServerSettings.h"

namespace bh::test {
namespace {

// Every call rewrites the same path in the test's temp directory, so a config lives only until the
// next call and must be loaded before then.
std::string WriteConfig(const std::string& text) {
  const std::string path = ::testing::TempDir() + "/server-settings-test.conf";
  // The stream is a temporary that dies at the end of this statement, which flushes and closes the
  // file before the path is handed to a reader.
  std::ofstream(path) << text;
  return path;
}

TEST(ServerSettings, ReadsTheFileThenTheEnvironmentAndNamesNoValueInItsErrors) {
  server::ServerSettings s;
  const std::string file = WriteConfig(
      "# the database\n"
      "database_url = host=/run/db dbname=bh user=bh password=se#cr=et\n"
      "port = 9000\n"
      "threads=12\n");
  ::setenv("BRINDLEHOP_PORT", "9100", 1);
  // Load reports through its return value, and an empty string means success. The variable is set
  // around this one call only, so the cases below get their port from their own text.
  EXPECT_EQ(s.Load(file), "");
  ::unsetenv("BRINDLEHOP_PORT");
  EXPECT_EQ(s.databaseUrl, "host=/run/db dbname=bh user=bh password=se#cr=et") << "a value may hold # and =";
  EXPECT_EQ(s.port, 9100) << "the environment wins";
  EXPECT_EQ(s.threads, 12);

  struct Case {
    std::string text, problem;
  };
  // The secret sits once on a valid line above the bad one and once as the value of a misspelt
  // name. A message may quote the setting's name but not what was given for it.
  const Case cases[] = {
      {"port = 9000\n", "no database: set database_url (or BRINDLEHOP_DATABASE_URL)"},
      {"database_url = x password=hunter22\nport = 99999\n", "bad value for the setting \"port\""},
      {"database_url = x\npasword = hunter22\n", "unknown setting \"pasword\""},
      {"database_url = x\njust text\n", "cannot"},
  };
  for (const auto& c : cases) {
    server::ServerSettings t;
    const std::string problem = t.Load(WriteConfig(c.text));
    // "cannot" is a marker and not expected text: for that row only a fragment of the message is
    // compared.
    if (c.problem == "cannot") {
      EXPECT_NE(problem.find("expected \"name = value\""), std::string::npos) << problem;
    } else {
      EXPECT_EQ(problem, c.problem);
    }
    EXPECT_EQ(problem.find("hunter22"), std::string::npos);
  }
  server::ServerSettings missing;
  EXPECT_EQ(missing.Load("/nonexistent/server.conf"), "cannot read the config file /nonexistent/server.conf");
}

TEST(ServerSettings, TheServersLogNamesTheDatabaseWithoutItsPassword) {
  BH_REQUIRE_SERVER();
  std::ifstream pw(LocalServer::Shared().dir() + "/pg-password");
  std::string password;
  std::getline(pw, password);
  // An empty password would be found at position 0 of every text, so the checks built on find()
  // would mean nothing.
  ASSERT_GE(password.size(), 16u);
  // The password has to be in the URL the server uses, or its absence from the log would prove
  // nothing.
  ASSERT_NE(LocalServer::Shared().databaseUrl().find(password), std::string::npos);
  ServerClient c(LocalServer::Shared().url());
  ASSERT_EQ(c.Device("p1").status, 200);
  int logs = 0;
  for (const auto& e : std::filesystem::directory_iterator(LocalServer::Shared().dir())) {
    const std::string name = e.path().filename().string();
    // rfind with start position 0 matches only at the beginning, so this is a prefix test.
    if (name.rfind("server-", 0) != 0 || e.path().extension() != ".log") continue;
    std::stringstream text;
    text << std::ifstream(e.path()).rdbuf();
    EXPECT_NE(text.str().find("brindlehop-server: database postgresql://"), std::string::npos) << name;
    EXPECT_EQ(text.str().find(password), std::string::npos) << name << " shows the password";
    ++logs;
  }
  // Without this count the test would pass when no log file matched the name.
  EXPECT_GE(logs, 1);
}

}  // namespace
}  // namespace bh::test
