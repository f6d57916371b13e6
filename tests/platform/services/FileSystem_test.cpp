#include "platform/services/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "common/TestWorld.h"

namespace bh::test {

namespace fs = std::filesystem;

namespace {
std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

TEST(WriteFileAtomic, ReplacesRegularFilesAndWritesAnythingElseInPlace) {
  TempDir dir;
  const auto file = dir.path() / "sub" / "out.json";
  ASSERT_TRUE(WriteFileAtomic(file, "one"));
  ASSERT_TRUE(WriteFileAtomic(file, "two"));
  EXPECT_EQ(Slurp(file), "two");

  // A link is followed: the file it points to is replaced, the link stays a link.
  const auto link = dir.path() / "link.json";
  fs::create_symlink(file, link);
  ASSERT_TRUE(WriteFileAtomic(link, "three"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Slurp(file), "three");
  const auto dangling = dir.path() / "dangling.json";
  fs::create_symlink("made.json", dangling);
  ASSERT_TRUE(WriteFileAtomic(dangling, "four"));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(Slurp(dir.path() / "made.json"), "four");

  // A pipe is written into, not replaced by a file.
  const auto fifo = dir.path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] { got = Slurp(fifo); });
  EXPECT_TRUE(WriteFileAtomic(fifo, "through the pipe"));
  reader.join();
  EXPECT_EQ(got, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));

  // A device node of our own (the null device, made here so that a fault cannot touch /dev).
  const auto null = dir.path() / "null";
  if (::mknod(null.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
    EXPECT_TRUE(WriteFileAtomic(null, "discarded"));
    EXPECT_TRUE(fs::is_character_file(null)) << "the device stays a device";
  }

  EXPECT_FALSE(WriteFileAtomic(dir.path(), "x")) << "a directory is refused";
  EXPECT_TRUE(fs::is_directory(dir.path()));
}

}  // namespace bh::test
