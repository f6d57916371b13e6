#pragma once
// On the scene "ReLoadScene": retries a stage after a miss. Downloaded stages are fetched
// again and added on top, then "ReLoadScene" unloads itself; no gates apply.
#include <cstdint>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"
#include "platform/services/Hash128.h"

namespace bh {

class ReLoadManager : public Component {
 public:
  static constexpr const char* SCENE_NAME = "ReLoadScene";
  static constexpr float INSTANCE_POLL_SECONDS = 0.1f;

  std::string bundleURL;
  std::string stageName;
  Hash128 m_Hash;
  std::uint32_t m_CRC = 0;
  Ref<Animator> load_ani;  ///< "Loading"

  void Start() override { Retry(); }
  /// By the current chapter: an in-application stage loads by scene name, chapters 3 to 10
  /// and the bonus stages are fetched again, any other chapter does nothing more.
  void Retry();
  void StartLoad();
  void EndLoad();

  void DumpExtra(nlohmann::json& out) const override;
  static void Reflect(TypeBuilder<ReLoadManager>& b);

 private:
  enum class Kind { Chapter, Bonus };
  Sequence Reload(Kind kind, int chapter, int stage);
};

}  // namespace bh
