/*
 * Puts one of three localized outcome messages into a label: each public operation passes its text
 * key to Say, which does nothing when no label is set.
 */
#include "economy/VideoConfWinManager.h"

#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh {

void VideoConfWinManager::Say(const char* key) {
  if (Text* t = Descrip.get()) t->SetText(Localize(key));
}

void VideoConfWinManager::Reflect(TypeBuilder<VideoConfWinManager>& b) {
  b.Field("Descrip", &VideoConfWinManager::Descrip)
      .Operation("Nomal", &VideoConfWinManager::Nomal)
      .Operation("Success", &VideoConfWinManager::Success)
      .Operation("Suspension", &VideoConfWinManager::Suspension);
}

}  // namespace bh
