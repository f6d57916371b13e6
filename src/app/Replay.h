#pragma once
// Replays: the content version, the hash of the state a run ends in, the replay command.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/ReplayFile.h"

namespace bh {

class CommandLine;
class World;

/// The device region every replay runs under: not Japan, so replays show the English texts.
inline constexpr std::string_view REPLAY_DEVICE_REGION = "US";
/// The content folder of the stages' clear certificates (replays that reach each goal).
inline constexpr std::string_view CERTIFICATES_FOLDER = "certificates";

/// 128-bit hash (32 hex digits) of every file under the content root, paths included.
[[nodiscard]] std::string ContentVersion(const std::filesystem::path& contentRoot);
/// 128-bit hash of the world's snapshot: two runs that end alike have the same hash.
[[nodiscard]] std::string StateHash(const World& world);

/// What a run came to (goal or death, time, score, stars), as the game reports it.
using RunResultProvider = std::function<nlohmann::json(const World&)>;
void SetRunResultProvider(RunResultProvider provider);
[[nodiscard]] nlohmann::json RunResultOf(const World& world);

/// The replay named by a command's FILE argument; a usage error without one, and nothing (the
/// reason on stderr) when the file is not a readable replay.
[[nodiscard]] std::optional<ReplayFile> ReplayArgument(const CommandLine& cl, std::string_view command);

/// brindlehop replay FILE [--verify HASH] [--data-dir DIR]
void RegisterReplayCommand();

}  // namespace bh
