#pragma once
// Device key-value store keys of the online services.
#include <string_view>

namespace bh {

inline constexpr std::string_view PLAYER_ID_SAVE_NAME = "PLAYER_ID";
inline constexpr std::string_view ACCOUNT_DELETE_REQUEST_ID_NAME = "ACCOUNT_DELETE_REQUEST_ID";
/// Owned by the localization; read here to fill a record's language.
inline constexpr std::string_view LANGUAGE_SAVE_NAME = "LANGUAGE";

}  // namespace bh

namespace bh {

/// The database node beside "Ranking" that holds each entry's replays, by the same path below it.
inline constexpr const char* RANKING_REPLAY_NODE = "RankingReplay";

/// The menu scene the title's windows leave for once a player is there.
inline constexpr const char* MENU_SCENE_NAME = "UI";

}  // namespace bh
