#pragma once
// The localization folder's registrations: component types and text-key fields.
namespace bh {

void RegisterLocalizationComponents();

}  // namespace bh
