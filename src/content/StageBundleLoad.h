#pragma once
// Loads a downloaded stage from the menu: waits for the configuration reload, applies the
// update and maintenance gates, shows the loading animation, fetches the chapter's (or the
// bonus stage's) package, adds its stage scene on top and unloads the menu.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"
#include "platform/services/Hash128.h"
#include "platform/ui/Widgets.h"

namespace bh {

class PackageRequest;

class StageBundleLoad : public Component {
 public:
  static constexpr float RELOAD_POLL_SECONDS = 0.1f;

  std::string bundleURL;
  std::string stageName;
  Hash128 m_Hash;
  std::uint32_t m_CRC = 0;
  Ref<Animator> load_ani;         ///< "Loading" while a stage loads
  Ref<Animator> keeping;          ///< the update / maintenance notice ("Open")
  Ref<Text> keepTitle;
  Ref<Text> keepMessage;
  Ref<GameObject> updateWindowButton;  ///< shown for the update notice only
  Ref<Animator> errorWindowAnim;  ///< the load-error window ("Open")
  Ref<Text> progressText;         ///< optional: bytes received / total while fetching
  Ref<GameObject> errorMessage;   ///< optional: the load-error window's (localized) message

  /// Started by the caller, not waited on. The caller sets the current chapter and stage
  /// and restarts the configuration reload first. `notLoaded` runs once when the stage does
  /// not come (a gate, a failed fetch, a package without the stage), after the window opens.
  void LoadStage(int chapter, int stage, bool unloadUI, std::function<void()> notLoaded = {});
  void LoadBounusStage(int stage, bool unloadUI, std::function<void()> notLoaded = {});
  /// The load-error window's message becomes the text of `key`.
  void SetErrorMessage(const std::string& key);
  /// Opens the store page.
  void OnClickUpdateWindow();
  /// Quits the application.
  void OnClickGameOver();
  /// Closes the load-error window (its close button).
  void CloseErrorWindow();

  void DumpExtra(nlohmann::json& out) const override;
  static void Reflect(TypeBuilder<StageBundleLoad>& b);

 private:
  enum class Kind { Chapter, Bonus };
  Sequence Load(Kind kind, int chapterOrBonus, int stage, bool unloadUI, std::function<void()> notLoaded);
  /// False (with the notice window open) when a gate stops the load.
  bool PassGates();
  void ShowNotice(const std::string& titleKey, const std::string& messageKey, bool updateButton);
  void SetLoading(bool on);
  void ShowProgress(const PackageRequest& r);
};

}  // namespace bh
