#include "app/Replay.h"

#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "app/Commands.h"
#include "app/HeadlessRunner.h"
#include "app/InputScript.h"
#include "app/Snapshot.h"
#include "platform/core/ContentError.h"
#include "platform/core/ContentStore.h"
#include "platform/core/JsonFile.h"
#include "platform/core/World.h"
#include "platform/services/FileSystem.h"

namespace bh {

namespace fs = std::filesystem;

namespace {
std::string Hex(const XXH128_hash_t& h) {
  char buf[33];
  std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(h.high64),
                static_cast<unsigned long long>(h.low64));
  return buf;
}
RunResultProvider& Provider() {
  static RunResultProvider p;
  return p;
}
}  // namespace

nlohmann::json ReplayFile::ToJson() const {
  return {{"format", "brindlehop-replay"}, {"version", 1},
          {"contentVersion", contentVersion}, {"programVersion", programVersion},
          {"scene", scene}, {"seed", seed}, {"dt", dt}, {"frames", frames},
          {"screen", {screenWidth, screenHeight}}, {"input", input}};
}

ReplayFile ReplayFile::FromJson(const nlohmann::json& j, const std::string& file) {
  if (!j.is_object() || !j.contains("format") || j["format"] != "brindlehop-replay")
    throw ContentError(file, "/format", "not a replay file");
  ReplayFile r;
  auto need = [&](const char* key, auto check, const char* what) -> const nlohmann::json& {
    if (!j.contains(key) || !check(j[key])) throw ContentError(file, std::string("/") + key, std::string("expected ") + what);
    return j[key];
  };
  auto text = [](const nlohmann::json& v) { return v.is_string(); };
  if (j.contains("version")) need("version", [](auto& v) { return v == 1; }, "version 1");
  r.contentVersion = need("contentVersion", text, "a text").get<std::string>();
  r.programVersion = need("programVersion", text, "a text").get<std::string>();
  r.scene = need("scene", text, "a scene name").get<std::string>();
  r.seed = need("seed", [](auto& v) { return v.is_number_unsigned(); }, "a seed").template get<std::uint64_t>();
  // Compared as a double first: a float conversion of 1e300 is undefined.
  r.dt = static_cast<float>(need("dt", [](auto& v) {
                              if (!v.is_number()) return false;
                              const double d = v.template get<double>();
                              return d > 0 && d <= std::numeric_limits<float>::max() && static_cast<float>(d) > 0.0f;
                            }, "a finite number of seconds > 0").template get<double>());
  r.frames = need("frames", [](auto& v) { return v.is_number_unsigned() && v.template get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max()); },
                  "a frame count").template get<long long>();
  const auto& screen = need("screen", [](auto& v) {
    auto side = [](const nlohmann::json& n) { return n.is_number_unsigned() && n.get<std::uint64_t>() >= 1 && n.get<std::uint64_t>() <= 16384; };
    return v.is_array() && v.size() == 2 && side(v[0]) && side(v[1]);
  }, "[width, height] in pixels (1..16384)");
  r.screenWidth = screen[0].get<int>();
  r.screenHeight = screen[1].get<int>();
  r.input = need("input", [](auto& v) { return v.is_array(); }, "an input list");
  (void)InputScript::Parse(j, file);  // every problem in the input named as /input/N/... of this file
  return r;
}

std::string ContentVersion(const fs::path& root) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file()) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  XXH3_state_t* st = XXH3_createState();
  XXH3_128bits_reset(st);
  for (const fs::path& f : files) {
    const std::string rel = fs::relative(f, root).generic_string();
    XXH3_128bits_update(st, rel.data(), rel.size() + 1);
    std::string body;
    if (ReadFile(f, body)) XXH3_128bits_update(st, body.data(), body.size());
  }
  const std::string out = Hex(XXH3_128bits_digest(st));
  XXH3_freeState(st);
  return out;
}

std::string StateHash(const World& world) {
  const std::string s = SnapshotWorld(world).dump();
  return Hex(XXH3_128bits(s.data(), s.size()));
}

void SetRunResultProvider(RunResultProvider provider) { Provider() = std::move(provider); }

nlohmann::json RunResultOf(const World& world) {
  if (Provider()) return Provider()(world);
  return {{"result", "none"}};
}

void RegisterReplayCommand() {
  RegisterCommand("replay", "brindlehop replay FILE [--verify HASH] [--data-dir DIR]", [](const CommandLine& cl) {
    if (cl.args().size() < 2 || cl.args()[1].starts_with("--")) throw UsageError{"replay needs a FILE"};
    if (auto bad = cl.Unknown({"--verify", "--data-dir"}); !bad.empty()) throw UsageError{"unknown option " + bad.front()};
    const std::string file = cl.args()[1];
    ReplayFile replay;
    try {
      replay = ReplayFile::FromJson(ReadJsonFile(file), file);
    } catch (const ContentError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 2;
    }
    const std::string content = ContentVersion(ContentStore::DefaultRoot());
    if (content != replay.contentVersion)
      std::fprintf(stderr, "warning: the content differs from the recording's (%s, recorded %s)\n", content.c_str(),
                   replay.contentVersion.c_str());
    RunOptions o;
    o.scene = replay.scene;
    o.frames = replay.frames;
    o.dt = replay.dt;
    o.seed = replay.seed;
    o.screenWidth = replay.screenWidth;
    o.screenHeight = replay.screenHeight;
    o.inputJson = replay.input;
    o.dumpFile.clear();
    // A replay starts from nothing stored, as its recording did, unless told otherwise.
    const fs::path temp = fs::temp_directory_path() / ("brindlehop-replay-" + std::to_string(::getpid()));
    o.dataDir = cl.Value("--data-dir") ? fs::path(*cl.Value("--data-dir")) : temp;
    std::string hash;
    nlohmann::json result;
    o.atEnd = [&](World& w) {
      hash = StateHash(w);
      result = RunResultOf(w);
    };
    const int code = RunHeadless(o);
    std::error_code ec;
    if (!cl.Value("--data-dir")) fs::remove_all(temp, ec);
    if (code != 0) return code;
    nlohmann::json out = {{"hash", hash}, {"frames", replay.frames}};
    out.update(result);
    std::printf("%s\n", out.dump().c_str());
    if (auto want = cl.Value("--verify"); want && *want != hash) {
      std::fprintf(stderr, "replay: state hash %s differs from the expected %s\n", hash.c_str(), want->c_str());
      return 1;
    }
    return 0;
  });
}

}  // namespace bh
