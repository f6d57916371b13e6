#pragma once
// What the libFuzzer harnesses share: a bad document must end in a ContentError (the
// program's exit 2), never in a crash, an abort or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/core/ContentError.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"

namespace bh::fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) { return {reinterpret_cast<const char*>(data), size}; }

/// A private scratch folder for this process (files a loader must read from disk).
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("bh-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

/// Quiet logs: the loaders log what they refuse, and a million lines say nothing.
inline void Quiet() { Log::SetEchoLevel(LogLevel::Exception); }

}  // namespace bh::fuzz
