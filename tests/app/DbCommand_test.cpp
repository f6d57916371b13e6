/*
 * Runs the built program as a child process, first to write a player database and then to read it
 * back with the db commands. Both steps must name the same data directory, since that is all they
 * share.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "common/TestWorld.h"

namespace bh::test {

namespace {
struct Output {
  int code;
  std::string out;
};
// Captures standard output and drops standard error, so the output can be parsed as JSON. The code
// stays -1 if the pipe cannot be opened or the program does not exit normally.
Output RunProgram(const std::string& args) {
  std::string cmd = std::string(BH_PROGRAM) + " " + args + " 2>/dev/null";
  Output o{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return o;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) o.out.append(buf, n);
  int st = pclose(p);
  o.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return o;
}
}  // namespace

TEST(DbCommand, ReadsWhatAHeadlessRunWrote) {
  TempDir dir;
  const std::string dd = " --data-dir " + dir.path().string();
  ASSERT_EQ(RunProgram("--headless --scene sandbox --frames 3 --dump " + (dir.path() / "dump.json").string() + dd).code, 0);

  Output get = RunProgram("db get Player" + dd);
  ASSERT_EQ(get.code, 0);
  auto players = nlohmann::json::parse(get.out, nullptr, false);
  ASSERT_TRUE(players.is_object()) << get.out;
  ASSERT_EQ(players.size(), 1u);
  // The player id is made by the run, so it is taken from the result's only key.
  const std::string id = players.begin().key();
  EXPECT_EQ(players[id]["life"], 10);

  Output field = RunProgram("db get Player/" + id + "/userName" + dd);
  EXPECT_EQ(nlohmann::json::parse(field.out, nullptr, false), "Username is empty.");

  Output q = RunProgram("db query Player --order-by life --equal-to 10 --first 5" + dd);
  ASSERT_EQ(q.code, 0);
  EXPECT_EQ(nlohmann::json::parse(q.out, nullptr, false).size(), 1u);
  // A query that matches nothing still prints an empty object, not null.
  Output none = RunProgram("db query Player --order-by life --equal-to 3 --last 5" + dd);
  EXPECT_EQ(nlohmann::json::parse(none.out, nullptr, false), nlohmann::json::object());

  // A dotted path, a query without its options and a directory that no run wrote to must each end
  // in failure.
  EXPECT_NE(RunProgram("db get Player/a.b" + dd).code, 0);
  EXPECT_NE(RunProgram("db query Player" + dd).code, 0);
  EXPECT_NE(RunProgram("db get Player --data-dir " + (dir.path() / "nothing").string()).code, 0);
}

}  // namespace bh::test
