// bh_packer --content DIR --out DIR [--generated DIR]: the storage tree of the build (run at build time).
#include <cstdio>
#include <string>

#include "StoragePacker.h"

int main(int argc, char** argv) {
  std::string content, out, generated;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--content") content = argv[i + 1];
    else if (flag == "--out") out = argv[i + 1];
    else if (flag == "--generated") generated = argv[i + 1];
  }
  if (content.empty() || out.empty()) {
    std::fprintf(stderr, "usage: bh_packer --content DIR --out DIR [--generated DIR]\n");
    return 2;
  }
  const bh::StorageBuild b = bh::BuildStorage(content, out, generated);
  if (!b.error.empty()) {
    std::fprintf(stderr, "bh_packer: %s\n", b.error.c_str());
    return 1;
  }
  return 0;
}
