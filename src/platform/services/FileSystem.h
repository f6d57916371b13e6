#pragma once
// Files the game writes: the data directory and atomic replacement of a file.
#include <filesystem>
#include <string>

namespace bh {

/// $XDG_DATA_HOME/brindlehop, else ~/.local/share/brindlehop.
[[nodiscard]] std::filesystem::path DefaultDataDir();
/// A regular file (or a new one) is written through a temporary file, flushed and renamed over
/// it: a crash leaves the old file or the new one, never half of either. A symbolic link is
/// followed (the link stays); a device or a pipe is written in place. False (and logged) on failure.
bool WriteFileAtomic(const std::filesystem::path& file, const std::string& contents);
/// Whole file as text (at most MAX_READ_FILE_BYTES); false when it cannot be read.
bool ReadFile(const std::filesystem::path& file, std::string& out);

}  // namespace bh
