#pragma once
// Files the game writes: the data directory and atomic replacement of a file.
#include <filesystem>
#include <string>

namespace bh {

/// $XDG_DATA_HOME/brindlehop, else ~/.local/share/brindlehop.
[[nodiscard]] std::filesystem::path DefaultDataDir();
/// Writes through a temporary file, flushed and renamed over the target: a crash leaves the
/// old file or the new one, never half of either. Returns false (and logs) on failure.
bool WriteFileAtomic(const std::filesystem::path& file, const std::string& contents);
/// Whole file as text; false when it cannot be read.
bool ReadFile(const std::filesystem::path& file, std::string& out);

}  // namespace bh
