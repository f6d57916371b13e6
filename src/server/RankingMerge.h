#pragma once
// A ranking entry merged with a new run: the entry is written whole, its replays
// ("RankingReplay"/{chapter}/{stage}/{id}, {"time", "score"}) whole or one figure's key at a
// time. What stands afterwards, and which figures changed against what is stored, decide
// what the server re-runs: an unchanged figure keeps its stored (already checked) replay.
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace bh::server {

struct RankingMerge {
  nlohmann::json replays;  ///< the replays node as it stands after the write
  bool timeChanged = true;
  bool scoreChanged = true;
};

/// `wholeReplays`: the node's value when the write gives the whole node (else null, with
/// `figureReplays` the written keys "time" / "score" and their values; null removes).
[[nodiscard]] RankingMerge MergeRankingWrite(const nlohmann::json& storedEntry, const nlohmann::json& storedReplays,
                                             const nlohmann::json& entry, const nlohmann::json* wholeReplays,
                                             const std::vector<std::pair<std::string, nlohmann::json>>& figureReplays);

}  // namespace bh::server
