// bh_artgen: renders the placeholder sprites and sounds described under content/art.
#include <cstdio>
#include <cstring>
#include <string>

#include "ArtGenerator.h"

namespace {
// Turns flag and value pairs into generator options, runs the generator once and maps the outcome
// to an exit code: 2 for a bad command line, 1 for a failed run, 0 after printing the counts.
void Usage() {
  std::fprintf(stderr,
               "usage: bh_artgen --sprites FILE.json --sounds FILE.json [--stories FILE.json] --out DIR [--font FILE] [--sheet FILE.png]\n");
}
}  // namespace

int main(int argc, char** argv) {
  bh::artgen::ArtGeneratorOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Every flag takes a value, so a flag in last place is refused before its name is looked at;
    // argv[++i] below relies on this check.
    if (i + 1 >= argc) {
      Usage();
      return 2;
    }
    const char* v = argv[++i];
    if (a == "--sprites") o.spritesFile = v;
    else if (a == "--sounds") o.soundsFile = v;
    else if (a == "--stories") o.storiesFile = v;
    else if (a == "--out") o.outDir = v;
    else if (a == "--font") o.fontFile = v;
    else if (a == "--sheet") o.sheetFile = v;
    else {
      Usage();
      return 2;
    }
  }
  if (o.spritesFile.empty() || o.soundsFile.empty() || o.outDir.empty()) {
    Usage();
    return 2;
  }
  const auto r = bh::artgen::ArtGenerator::Run(o);
  if (!r.ok) return 1;
  std::printf("bh_artgen: %d sprites, %d sounds, %d story pictures in %s\n", r.sprites, r.sounds, r.pictures,
              o.outDir.c_str());
  return 0;
}
