#pragma once
// What the stage loader and the retry share: the address of a downloaded stage, the
// cached request with progress, the failure logs, and adding the stage scene on top.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Sequence.h"
#include "platform/services/Hash128.h"
#include "platform/services/PackageService.h"

namespace bh {

class World;

struct StageFetch {
  /// "stage/stage" + chapter or "stage/bounus" + stage on the host the review gate picks.
  [[nodiscard]] static std::string ChapterURL(int chapter);
  [[nodiscard]] static std::string BonusURL(int stage);
  /// Chapter + "-" + stage, or "Bounus_" + stage.
  [[nodiscard]] static std::string ChapterSceneName(int chapter, int stage);
  [[nodiscard]] static std::string BonusSceneName(int stage);

  /// Sends the cached request and waits for it, calling `onProgress` once a frame.
  static Sequence Request(std::string url, Hash128 hash, std::uint32_t crc, std::shared_ptr<PackageRequest>& out,
                          std::function<void(const PackageRequest&)> onProgress);
  /// Logs why there is no package (failed request, or no package in a success); false then.
  static bool CheckPackage(const std::shared_ptr<PackageRequest>& request, const std::string& url);
  /// Adds the package's scene on top of the loaded scenes, makes it active and unloads the
  /// package (keeping the scene). `loaded` tells whether the scene came up.
  static Sequence AddStageScene(std::shared_ptr<ContentPackage> package, std::string sceneName, bool& loaded);
  /// Unloads a scene by name and waits for it.
  static Sequence UnloadScene(std::string sceneName);
};

}  // namespace bh
