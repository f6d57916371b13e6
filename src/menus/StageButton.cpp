/*
 * Chooses a picture's sprite once, in Start, by the current language; a later language switch does
 * not change it from here.
 */
#include "menus/StageButton.h"

#include "platform/core/World.h"
#include "platform/services/TextLocalization.h"

namespace bh {

void StageButton::Start() {
  const auto* text = world().services().Get<ITextLocalization>();
  Image* image = stageImage.get();
  if (!text || !image) return;
  const std::string& lang = text->CurrentLanguage();
  if (lang == "ja") image->sprite = stageSpriteJa;
  else if (lang == "en") image->sprite = stageSpriteEn;
}

}  // namespace bh
