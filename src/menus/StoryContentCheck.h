#pragma once
// Content validation of the stories: every story package under content/packages/storysprite
// holds each story it is asked for, in Japanese and English, each a readable story file with
// the same number of messages in both, and content/art/story.json draws every picture the
// stories load.
#include <filesystem>
#include <string>
#include <vector>

namespace bh {

/// Every problem, one "file: place: message" line each; none for content without stories.
[[nodiscard]] std::vector<std::string> CheckStoryContent(const std::filesystem::path& contentRoot);

}  // namespace bh
