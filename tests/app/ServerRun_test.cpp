// The game against brindlehop-server: a server that is down leaves a stage running.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "common/ProgramRun.h"
#include "common/TestWorld.h"

namespace bh::test {

namespace {
/// A loopback port nobody listens on.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}
}  // namespace

TEST(ServerRun, AStageRunsThroughWithoutTheDatabaseWhenTheServerIsDown) {
  TempDir dir;
  const auto t0 = std::chrono::steady_clock::now();
  const ProgramResult run = RunBrindlehop("--headless --scene sandbox-goal --frames 60 --dump - --data-dir '" +
                                              (dir.path() / "data").string() + "' --server http://127.0.0.1:" +
                                              std::to_string(ClosedPort()),
                                          dir, "BRINDLEHOP_CONTENT='" + GameContent().string() + "'");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 5.0);
  EXPECT_NE(run.err.find("Could not resolve all database dependencies: UnavailableNetwork: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("direct run: the database is not available; the stage runs without a player record"),
            std::string::npos) << run.err;
  EXPECT_NE(nlohmann::json::parse(run.out, nullptr, false)["frame"], nullptr) << "the run went on and dumped";
}

}  // namespace bh::test
