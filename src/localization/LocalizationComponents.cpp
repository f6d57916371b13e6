#include "localization/LocalizationComponents.h"

#include "localization/ContentFolderTextSource.h"
#include "localization/LocalizationManager.h"
#include "localization/NormalButton.h"
#include "localization/TextLocalize.h"
#include "platform/core/World.h"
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

void InstallLocalizationServices(World& world) {
  world.services().Set<ITextPackageSource>(std::make_shared<ContentFolderTextSource>(world.options().contentRoot));
}

}  // namespace bh
