#include "platform/services/CurlPackageService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "StoragePacker.h"
#include "common/LogCapture.h"
#include "common/LoopbackServer.h"
#include "common/TestWorld.h"
#include "platform/services/FileSystem.h"

namespace bh {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;
using test::TempDir;

/// Polls like the frame loop until the request is done (or 5 s of real time); the polls made.
int PollUntilDone(IPackageService& s, const PackageRequest& r) {
  int polls = 0;
  const auto until = std::chrono::steady_clock::now() + 5s;
  while (!r.isDone() && std::chrono::steady_clock::now() < until) {
    s.Poll();
    ++polls;
    if (!r.isDone()) std::this_thread::sleep_for(1ms);
  }
  return polls;
}

int FilesUnder(const std::filesystem::path& dir) {
  int n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::recursive_directory_iterator(); ++it)
    n += it->is_regular_file();
  return n;
}

class PackageDownloads : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoLevel(LogLevel::Assert);
    bytes_ = PackEntries({{"scenes/3-2.json", R"({"name": "3-2", "objects": []})"}, {"Product.json", "{}"}});
    ASSERT_FALSE(bytes_.empty());
    server_.Put("/stage_android/stage/stage3", bytes_);
    hash_.Append(Hash128::Of(bytes_).ToString());
    crc_ = Crc32(bytes_);
  }
  std::string Url(const std::string& path = "/stage_android/stage/stage3") const { return server_.base() + path; }

  LoopbackServer server_;
  TempDir cache_;
  std::string bytes_;
  Hash128 hash_;
  std::uint32_t crc_ = 0;
};

TEST_F(PackageDownloads, FreshDownloadThenCachedCopyWithoutARequest) {
  {
    CurlPackageService s(cache_.path());
    auto r = s.GetCached(Url(), hash_, crc_);
    PollUntilDone(s, *r);
    ASSERT_TRUE(r->succeeded()) << r->error();
    EXPECT_FALSE(r->fromCache);
    ASSERT_TRUE(r->package);
    EXPECT_EQ(r->package->SceneNames(), std::vector<std::string>{"3-2"});
    EXPECT_EQ(r->bytesReceived, bytes_.size());
    EXPECT_EQ(r->bytesTotal, bytes_.size());
    EXPECT_EQ(server_.Requests("/stage_android/stage/stage3"), 1);
  }
  // A later run (a new service over the same folder) takes the stored copy.
  CurlPackageService s(cache_.path());
  auto r = s.GetCached(Url(), hash_, crc_);
  EXPECT_FALSE(r->isDone()) << "finished inside the call, not on the main loop's poll";
  s.Poll();
  ASSERT_TRUE(r->isDone());
  EXPECT_TRUE(r->succeeded());
  EXPECT_TRUE(r->fromCache);
  ASSERT_TRUE(r->package);
  EXPECT_EQ(server_.Requests("/stage_android/stage/stage3"), 1);
  EXPECT_EQ(s.transfersStarted(), 0);
}

TEST_F(PackageDownloads, ChangedHashDownloadsAgainAndKeepsOnlyTheNewVersion) {
  CurlPackageService s(cache_.path());
  auto first = s.GetCached(Url(), hash_, crc_);
  PollUntilDone(s, *first);
  ASSERT_TRUE(first->succeeded());
  Hash128 other;
  other.Append("another version text");
  auto second = s.GetCached(Url(), other, crc_);
  PollUntilDone(s, *second);
  ASSERT_TRUE(second->succeeded());
  EXPECT_FALSE(second->fromCache);
  EXPECT_EQ(server_.Requests("/stage_android/stage/stage3"), 2);
  const std::string name = PackageCache::NameOf(Url());
  EXPECT_FALSE(std::filesystem::exists(s.cache().PathOf(name, hash_)));
  EXPECT_TRUE(std::filesystem::exists(s.cache().PathOf(name, other)));
}

TEST_F(PackageDownloads, ZeroHashIsNeverCachedAndPlainGetStoresNothing) {
  CurlPackageService s(cache_.path());
  auto a = s.GetCached(Url(), Hash128{}, 0);
  PollUntilDone(s, *a);
  auto b = s.Get(Url());
  PollUntilDone(s, *b);
  EXPECT_TRUE(a->succeeded() && b->succeeded());
  EXPECT_EQ(server_.Requests("/stage_android/stage/stage3"), 2);
  EXPECT_EQ(FilesUnder(cache_.path()), 0);
}

TEST_F(PackageDownloads, WrongCrcIsRefusedFreshOrCached) {
  test::LogCapture log;
  CurlPackageService s(cache_.path());
  auto fresh = s.GetCached(Url(), hash_, crc_ ^ 1u);
  PollUntilDone(s, *fresh);
  EXPECT_FALSE(fresh->succeeded());
  EXPECT_EQ(fresh->result, PackageRequest::Result::DataProcessingError);
  EXPECT_FALSE(fresh->package);
  EXPECT_EQ(FilesUnder(cache_.path()), 0) << "a package that failed its check was stored";

  // A stored copy that no longer matches is discarded, and nothing is fetched instead.
  auto good = s.GetCached(Url(), hash_, crc_);
  PollUntilDone(s, *good);
  ASSERT_TRUE(good->succeeded());
  const auto stored = s.cache().PathOf(PackageCache::NameOf(Url()), hash_);
  ASSERT_TRUE(std::filesystem::exists(stored));
  auto cached = s.GetCached(Url(), hash_, crc_ ^ 1u);
  PollUntilDone(s, *cached);
  EXPECT_FALSE(cached->succeeded());
  EXPECT_FALSE(cached->package);
  EXPECT_FALSE(std::filesystem::exists(stored));
  EXPECT_EQ(server_.Requests("/stage_android/stage/stage3"), 2);
  int errors = 0;
  for (const auto& l : log.lines()) errors += l.level == LogLevel::Error && l.text.find("CRC") != std::string::npos;
  EXPECT_EQ(errors, 2);
}

TEST_F(PackageDownloads, NotFoundAndBrokenOffBodyFailAndLeaveNoFile) {
  server_.Put("/stage_android/stage/stage4", bytes_ + std::string(4096, 'x'));
  server_.SetBrokenOff("/stage_android/stage/stage4");
  CurlPackageService s(cache_.path());
  auto missing = s.GetCached(Url("/stage_android/stage/stage9"), hash_, crc_);
  auto broken = s.GetCached(Url("/stage_android/stage/stage4"), hash_, 0);
  PollUntilDone(s, *missing);
  PollUntilDone(s, *broken);
  EXPECT_EQ(missing->result, PackageRequest::Result::ProtocolError);
  EXPECT_EQ(missing->responseCode, 404);
  EXPECT_EQ(broken->result, PackageRequest::Result::ConnectionError) << broken->error();
  EXPECT_FALSE(broken->package);
  EXPECT_EQ(FilesUnder(cache_.path()), 0) << "a half download was left behind";
}

TEST_F(PackageDownloads, BytesThatAreNoPackageSucceedWithoutOne) {
  server_.Put("/stage_android/junk", "this is not a zip archive");
  CurlPackageService s(cache_.path());
  auto r = s.GetCached(Url("/stage_android/junk"), hash_, 0);
  PollUntilDone(s, *r);
  EXPECT_TRUE(r->succeeded());
  EXPECT_FALSE(r->package);
  EXPECT_EQ(FilesUnder(cache_.path()), 0);
}

TEST_F(PackageDownloads, FileAddressesGoThroughTheSamePath) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.path() / "pkg", bytes_));
  CurlPackageService s(cache_.path());
  auto r = s.GetCached("file://" + (dir.path() / "pkg").string(), hash_, crc_);
  PollUntilDone(s, *r);
  ASSERT_TRUE(r->succeeded()) << r->error();
  EXPECT_TRUE(r->package);
  auto gone = s.Get("file://" + (dir.path() / "absent").string());
  PollUntilDone(s, *gone);
  EXPECT_EQ(gone->result, PackageRequest::Result::ConnectionError);
}

}  // namespace
}  // namespace bh
