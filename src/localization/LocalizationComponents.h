#pragma once
// The localization folder's registrations: component types, text-key fields, services.
#include "platform/core/fwd.h"

namespace bh {

void RegisterLocalizationComponents();
/// Where the text tables come from: the application's content folder (see ContentFolderTextSource).
void InstallLocalizationServices(World& world);

}  // namespace bh
