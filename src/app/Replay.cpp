/*
 * Hashes the content and the end state of a run, and offers the command that plays a replay file
 * again and prints what it came to. The command reads the file, compares content versions, runs
 * the replay headless and takes the hash and the result in the atEnd hook, while the world still
 * exists. The result comes from one process-wide provider; until one is set, it is "none".
 */
#include "app/Replay.h"

#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/Commands.h"
#include "app/HeadlessRunner.h"
#include "app/Snapshot.h"
#include "platform/core/ContentError.h"
#include "platform/core/ContentStore.h"
#include "platform/core/JsonFile.h"
#include "platform/core/World.h"
#include "platform/services/DeviceCulture.h"
#include "platform/services/FileSystem.h"

namespace bh {

namespace fs = std::filesystem;

namespace {
std::string Hex(const XXH128_hash_t& h) {
  // 32 digits and the terminator. The zero padding keeps the length fixed: high 1 and low 0xab
  // give 0000000000000001 followed by 00000000000000ab.
  char buf[33];
  std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(h.high64),
                static_cast<unsigned long long>(h.low64));
  return buf;
}
RunResultProvider& Provider() {
  // Built on first use, so a provider can be set from another file's static initialisation.
  static RunResultProvider p;
  return p;
}
}  // namespace

std::string ContentVersion(const fs::path& root) {
  std::vector<fs::path> files;
  std::error_code ec;
  // The certificates are replays of the content: they cannot be part of what they record.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); ++it) {
    // Only a folder directly under the root is left out; one of the same name deeper down is
    // hashed. The recursion has to be turned off before the loop's ++ would enter the folder.
    if (it.depth() == 0 && it->is_directory() && it->path().filename() == CERTIFICATES_FOLDER) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) files.push_back(it->path());
  }
  // Directory order is unspecified, so without the sort the same content could hash differently on
  // two machines.
  std::sort(files.begin(), files.end());
  XXH3_state_t* st = XXH3_createState();
  XXH3_128bits_reset(st);
  for (const fs::path& f : files) {
    const std::string rel = fs::relative(f, root).generic_string();
    // The + 1 takes in the string's terminating zero, which marks where the path ends and the
    // file's bytes begin: path "ab" with body "c" differs from path "a" with body "bc".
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

std::optional<ReplayFile> ReplayArgument(const CommandLine& cl, std::string_view command) {
  // A leading "--" means that an option stands where the file should. This UsageError passes to
  // the caller, while a ContentError from the file is printed here and becomes an empty result.
  if (cl.args().size() < 2 || cl.args()[1].starts_with("--")) throw UsageError{std::string(command) + " needs a FILE"};
  const std::string& file = cl.args()[1];
  try {
    return ReplayFile::FromJson(ReadJsonFile(file), file);
  } catch (const ContentError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return std::nullopt;
  }
}

void RegisterReplayCommand() {
  RegisterCommand("replay", "brindlehop replay FILE [--verify HASH] [--data-dir DIR]", [](const CommandLine& cl) {
    if (auto bad = cl.Unknown({"--verify", "--data-dir"}); !bad.empty()) throw UsageError{"unknown option " + bad.front()};
    const std::optional<ReplayFile> read = ReplayArgument(cl, "replay");
    if (!read) return 2;
    const ReplayFile& replay = *read;
    const std::string content = ContentVersion(ContentStore::DefaultRoot());
    // Only a warning: the run goes on, and --verify decides by the end state.
    if (content != replay.contentVersion)
      std::fprintf(stderr, "warning: the content differs from the recording's (%s, recorded %s)\n", content.c_str(),
                   replay.contentVersion.c_str());
    RunOptions o = ReplayRunOptions(replay);
    // The texts shown follow the device region on a first start; a replay must not follow
    // the locale of whoever runs it.
    OverrideDeviceRegion(std::string(REPLAY_DEVICE_REGION));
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
    // Only the folder made for this process is removed; a directory given by the user stays. The
    // error code keeps a failed removal from throwing.
    if (!cl.Value("--data-dir")) fs::remove_all(temp, ec);
    if (code != 0) return code;
    nlohmann::json out = {{"hash", hash}, {"frames", replay.frames}};
    // Merged at the top level, so a provider's key named "hash" or "frames" would replace the one
    // set above.
    out.update(result);
    std::printf("%s\n", out.dump().c_str());
    // Checked after the output, so the hash reached is on stdout even when it differs and the exit
    // code is 1.
    if (auto want = cl.Value("--verify"); want && *want != hash) {
      std::fprintf(stderr, "replay: state hash %s differs from the expected %s\n", hash.c_str(), want->c_str());
      return 1;
    }
    return 0;
  });
}

}  // namespace bh
