#pragma once
// The confirmation window after an item purchase, a money purchase or a video reward: the
// diamond counter is refreshed and the outcome's message shown.
#include "online/SimpleWindow.h"

namespace bh {

class Image;
class Text;
class CoinManager;

class ShopConfWinManager : public SimpleWindow {
 public:
  Ref<Image> IconImage;
  Ref<Text> ItemName;
  Ref<Text> Descrip;
  Ref<CoinManager> cm;

  void OpenWindowComplete() { OpenWith("BUY_COMPLETE_MESSAGE"); }
  void OpenWindowFailed() { OpenWith("BUY_CANCEL_MESSAGE"); }
  void OpenWindowSuccess() { OpenWith("GET_REWARD_MESSAGE"); }
  void OpenWindowSuspension() { OpenWith("ERROR_REWARD_MESSAGE"); }
  /// Name and picture of what the window is about.
  void Fill(const std::string& name, const Image* picture);

  static void Reflect(TypeBuilder<ShopConfWinManager>& b);

 private:
  void OpenWith(const char* key);
};

}  // namespace bh
