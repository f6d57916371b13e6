/*
 * Checks that JSON text and files which cannot be accepted end in a ContentError naming the place
 * or the reason. Two helpers turn the thrown error into its message, and the tests search that
 * message for a fragment. The cases cover number range, nesting depth, syntax, file size, special
 * files and the printing of odd path names.
 */
#include "platform/core/JsonFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <thread>

#include "common/TestWorld.h"
#include "platform/core/ContentError.h"

namespace bh::test {

namespace {
// Returns "" when the text parses, which contains none of the expected fragments, so an accepted
// document fails its case.
std::string ErrorOf(const std::string& text) {
  try {
    (void)ParseJsonText(text, "doc.json");
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}
std::string ReadError(const std::filesystem::path& p) {
  try {
    (void)ReadJsonFile(p);
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}
}  // namespace

TEST(JsonFile, MalformedDocumentsAreContentErrorsWithLineAndColumn) {
  struct Case {
    std::string text;
    std::string expect;
  } cases[] = {
      {"{\"a\": 1e309}", "doc.json: line 1, column 7: number out of range"},
      {"[1,\n -1e309]", "doc.json: line 2, column 2: number out of range"},
      {"{\"big\": " + std::string(400, '9') + "}", "doc.json: line 1, column 9: number out of range"},
      {"{\"s\": \"1e999 [[[\", \"n\": 2e400}", "column 25: number out of range"},
      {std::string(200, '[') + std::string(200, ']'), "doc.json: line 1, column 129: nested deeper than 128 levels"},
      {"{\"settings\": " + std::string(1000000, '[') + "}", "nested deeper than 128 levels"},
      {"{\"a\": 1,\n \"b\": }", "doc.json: line 2, column 7: syntax error"},
      {"", "doc.json: line 1, column 1: syntax error"},
  };
  // Columns count from 1: in {"a": 1e309} the number starts at column 7. Digits and brackets
  // inside a string do not count, so the fourth case points at 2e400 in column 25.
  for (const Case& c : cases) EXPECT_NE(ErrorOf(c.text).find(c.expect), std::string::npos) << c.expect << ": " << ErrorOf(c.text);
  EXPECT_EQ(ParseJsonText(std::string(128, '[') + std::string(128, ']'), "d").dump().size(), 256u) << "the bound itself is fine";
  // The largest finite double and a subnormal are both in range; only overflow is refused.
  EXPECT_EQ(ParseJsonText("[1.7976931348623157e308, -4e-320]", "d")[0].get<double>(), 1.7976931348623157e308);
}

TEST(JsonFile, FilesAreBoundedAndDevicesRefused) {
  TempDir dir;
  EXPECT_NE(ReadError("/dev/zero").find("/dev/zero: /: not a regular file"), std::string::npos) << ReadError("/dev/zero");
  EXPECT_NE(ReadError(dir.path()).find("is a directory"), std::string::npos);
  EXPECT_NE(ReadError(dir.path() / "none.json").find("cannot read the file"), std::string::npos);

  const auto big = dir.path() / "big.json";
  std::ofstream(big) << "[]";
  // The file still begins with valid JSON, so one byte over the bound is what refuses it.
  std::filesystem::resize_file(big, MAX_READ_FILE_BYTES + 1);
  EXPECT_NE(ReadError(big).find("file too large"), std::string::npos) << ReadError(big);

  // A pipe has no size: it is read up to the bound.
  const auto fifo = dir.path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe blocks until the other end is opened too, so writer and reader need separate
  // threads.
  std::thread writer([&] { std::ofstream(fifo) << "{\"ok\": true}"; });
  EXPECT_EQ(ReadJsonFile(fifo)["ok"], true);
  writer.join();
  // Writing to a pipe without a reader raises SIGPIPE, which would end the process; ignored, the
  // write fails and the stream's state ends the loop.
  std::signal(SIGPIPE, SIG_IGN);  // the reader stops reading past the bound
  std::thread flood([&] {
    std::ofstream out(fifo);
    const std::string chunk(1 << 20, ' ');
    // The <= gives one chunk more than fits the bound, so the total always exceeds it.
    for (std::size_t i = 0; i <= MAX_READ_FILE_BYTES / chunk.size() && out; ++i) out << chunk;
  });
  EXPECT_NE(ReadError(fifo).find("file too large"), std::string::npos);
  flood.join();
}

TEST(JsonFile, PathTextEscapesWhatIsNotPrintableUtf8) {
  EXPECT_EQ(PathText("scenes/\xe3\x82\xbf.json"), "scenes/\xe3\x82\xbf.json");
  // Invalid bytes and control characters become \x and two hex digits, as newline to \x0a, while
  // the slash stays.
  EXPECT_EQ(PathText("a\xff\xc0\x80/b\nc\x1b"), "a\\xff\\xc0\\x80/b\\x0ac\\x1b");
  EXPECT_EQ(PathText("trunc\xe3\x82"), "trunc\\xe3\\x82");
}

}  // namespace bh::test
