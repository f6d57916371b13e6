#pragma once
// Loads a story out of its chapter's package (or the tutorial's) through the cached
// download path: the messages of the current language and their pictures, handed to the
// story player. A failed download or an unreadable story opens the error window instead.
#include <cstdint>
#include <string>
#include <vector>

#include "menus/StoryFile.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"
#include "platform/services/Hash128.h"

namespace bh {

class StoryPartManager;

class StoryList : public Component {
 public:
  static constexpr float CACHE_POLL_SECONDS = 0.1f;
  /// The language of the story files when none is chosen yet.
  static constexpr const char* FALLBACK_LANGUAGE = "en";

  Ref<StoryPartManager> spm;
  std::string bundleName;
  std::string rootDirName = "stage_android";
  std::string bundleURL;
  Ref<Animator> load_ani;         ///< "Loading" while the package loads
  Hash128 m_Hash;
  std::uint32_t m_CRC = 0;
  Ref<Animator> errorWindowAnim;  ///< "Open" when the story could not be loaded
  std::vector<StoryText> storyTexts;

  /// The story before the current stage (the tutorial's for 1-1). A step sequence to wait on.
  Sequence Setting();
  /// The story after the current chapter's boss.
  Sequence AfterSetting();
  /// The last load gave the player its messages and pictures.
  [[nodiscard]] bool loaded() const noexcept { return loaded_; }

  void DumpExtra(nlohmann::json& out) const override;
  static void Reflect(TypeBuilder<StoryList>& b);

 private:
  Sequence Load(int chapter, int story, bool tutorial);
  void Fail();
  bool loaded_ = false;
};

}  // namespace bh
