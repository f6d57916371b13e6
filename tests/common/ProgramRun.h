#pragma once
// Runs the real program (BH_PROGRAM) through the shell and collects what it said.
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "common/TestWorld.h"

namespace bh::test {

struct ProgramResult {
  int code = -1;
  std::string out;
  std::string err;
};

/// `args` as the shell reads them; stderr goes through a file of `dir`.
inline ProgramResult RunBrindlehop(const std::string& args, const TempDir& dir) {
  const std::string errFile = (dir.path() / "stderr.txt").string();
  const std::string cmd = "'" + std::string(BH_PROGRAM) + "' " + args + " 2>'" + errFile + "'";
  ProgramResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream e(errFile);
  std::stringstream ss;
  ss << e.rdbuf();
  r.err = ss.str();
  return r;
}

}  // namespace bh::test
