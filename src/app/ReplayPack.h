#pragma once
// A replay packed to travel inside a database node: its JSON text, zlib-compressed, as
// base64 text. Unpacking is bounded like every loader: the packed text, the inflated text
// and the JSON nesting each have a ceiling, and every problem is a ContentError.
#include <cstddef>
#include <string>

#include "app/ReplayFile.h"

namespace bh {

/// Largest packed replay taken (base64 characters); a 20-minute run packs to far less.
inline constexpr std::size_t MAX_PACKED_REPLAY_CHARS = std::size_t{256} << 10;
/// Largest replay text a packed replay may inflate to (bytes).
inline constexpr std::size_t MAX_REPLAY_TEXT_BYTES = std::size_t{4} << 20;

/// Any text as zlib, base64 (the device store keeps the ghosts' paths so).
[[nodiscard]] std::string PackText(const std::string& text);
/// The text back, at most maxBytes of it; throws ContentError naming `name`.
[[nodiscard]] std::string UnpackText(const std::string& packed, std::size_t maxBytes, const std::string& name);

/// Throws ContentError when the replay packs beyond MAX_PACKED_REPLAY_CHARS.
[[nodiscard]] std::string PackReplay(const ReplayFile& replay);
/// Throws ContentError naming `name` (what messages call the packed replay).
[[nodiscard]] ReplayFile UnpackReplay(const std::string& packed, const std::string& name);

}  // namespace bh
