/*
 * Registers the localization components by name and declares which of their fields hold text keys,
 * so that keys placed in scenes and templates can be checked against the tables.
 */
#include "localization/LocalizationComponents.h"

#include "localization/LocalizationManager.h"
#include "localization/NormalButton.h"
#include "localization/TextLocalize.h"
#include "platform/core/Reflection.h"
#include "platform/services/TextLocalization.h"

namespace bh {

void RegisterLocalizationComponents() {
  auto& r = TypeRegistry::Get();
  r.Add<LocalizationManager>("LocalizationManager");
  r.Add<TextLocalize>("TextLocalize");
  r.Add<NormalButton>("NormalButton");
  DeclareTextKeyField("TextLocalize", "textDataKey");
  DeclareTextKeyField("NormalButton", "localizeButtonNameKey");
}

}  // namespace bh
