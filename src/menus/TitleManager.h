#pragma once
// The title screen: the version label (yellow for the build under store review), the
// loading cover until the first text table is in, the language switch, the update and
// maintenance window, and the start button that loads the stored player and enters "UI",
// or opens the login windows when the device has no player yet.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

class Animator;
class LoginMenuWindow;
class LoginWindow;
class NormalButton;
class Text;
class TextLocalize;

class TitleManager : public Component {
 public:
  static constexpr float TITLE_LOADING_DESTROY_DEALY_TIME = 2.0f;  ///< seconds

  Ref<Text> versionText;
  Ref<GameObject> debugOb;          ///< hidden when the title starts
  Ref<Animator> loading;            ///< "Loading" while a language switch reloads the table
  Ref<Animator> keeping;            ///< the update / maintenance window ("Open")
  Ref<GameObject> updateWindowButton;  ///< its first button is the store button
  Ref<LoginWindow> loginWindow;
  Ref<LoginMenuWindow> loginMenuWindow;
  Ref<TextLocalize> updateWindowTitle;
  Ref<TextLocalize> updateWindowMessage;
  Ref<NormalButton> changeLanguageButton;
  std::vector<Ref<NormalButton>> buttons;  ///< relabelled after a language change
  std::vector<Ref<TextLocalize>> texts;    ///< relabelled after a language change
  Ref<GameObject> titleLoadingWindowObj;   ///< the cover until the text table is ready
  std::string playerID;                    ///< the stored player id read by the start button

  void Start() override;

  void OnClickGameStartButton();
  void OnClickChangeLangueButton();
  void OnClickLoginMenuButton();
  /// The update window's store button: the application's page in the store.
  void OnClickUpdateWindow();
  /// The update window's quit button.
  void OnClickGameOver();

  /// The text table has loaded for the first time: the cover goes 2 s later.
  void TitleLoadEnd();
  /// Relabels the title's buttons and labels in the language now loaded.
  void ReloadTitleSceneText();
  void OpenUpdateWindow();
  void OpenMaintenanceWindow();
  void LoadStart();
  void LoadEnd();

  /// The version label's colour under the review gate.
  [[nodiscard]] static Color ReviewColor() noexcept { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }

  static void Reflect(TypeBuilder<TitleManager>& b);

 private:
  Sequence VersionColor();
  void OpenKeepingWindow(const char* titleKey, const char* messageKey);
};

}  // namespace bh
