/*
 * Runs the storage command, which either builds the packages into a directory or verifies a built
 * one. StorageMain reads the action from the word after "storage" and passes the work to
 * BuildStorage or VerifyStorage. A wrong command line throws UsageError, a failed build or any
 * problem found returns 1, and success returns 0.
 */
#include "app/StorageCommand.h"

#include <cstdio>

#include "StoragePacker.h"
#include "app/Commands.h"
#include "platform/core/ContentStore.h"
#include "platform/render/GeneratedAssets.h"

namespace bh {

namespace {
constexpr const char* USAGE = "usage: storage build --out DIR [--content DIR] [--generated DIR] | storage verify DIR";

int StorageMain(const CommandLine& cl) {
  const auto& a = cl.args();
  std::size_t at = 0;
  while (at < a.size() && a[at] != "storage") ++at;
  // Also covers arguments without the word "storage": the loop then ends with `at` equal to the
  // size.
  if (at + 1 >= a.size()) throw UsageError{USAGE};
  const std::string action = a[at + 1];
  if (action == "build") {
    if (auto bad = cl.Unknown({"--out", "--content", "--generated"}); !bad.empty()) throw UsageError{"unknown option " + bad.front()};
    auto out = cl.Value("--out");
    if (!out) throw UsageError{USAGE};
    const std::filesystem::path content = cl.Value("--content").value_or(ContentStore::DefaultRoot().string());
    // The story pictures come from the art generator's output.
    const std::filesystem::path generated = cl.Value("--generated").value_or(GeneratedAssets::DefaultRoot().string());
    // The build reports failure through `error`, so that is tested before the notes and packages
    // are printed.
    const StorageBuild b = BuildStorage(content, *out, generated);
    if (!b.error.empty()) {
      std::fprintf(stderr, "storage: %s\n", b.error.c_str());
      return 1;
    }
    for (const auto& n : b.notes) std::fprintf(stdout, "note: %s\n", n.c_str());
    // One line per package on standard output: name, hash, CRC and size in bytes. Errors go to
    // standard error, so this list can be piped.
    for (const auto& p : b.packages)
      std::fprintf(stdout, "%s %s %u %llu\n", p.name.c_str(), p.hash.c_str(), p.crc, static_cast<unsigned long long>(p.bytes));
    return 0;
  }
  if (action == "verify") {
    if (at + 2 >= a.size()) throw UsageError{USAGE};
    const auto problems = VerifyStorage(a[at + 2]);
    // Each problem is listed before the count, so one run shows everything VerifyStorage returned.
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!problems.empty()) {
      std::fprintf(stderr, "storage: %zu problem(s)\n", problems.size());
      return 1;
    }
    std::fprintf(stdout, "storage: ok\n");
    return 0;
  }
  throw UsageError{USAGE};
}
}  // namespace

void RegisterStorageCommand() { RegisterCommand("storage", USAGE, StorageMain); }

}  // namespace bh
