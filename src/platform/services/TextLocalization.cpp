/*
 * Free functions over a world's text service: a lookup that tolerates a missing world or service,
 * a two-way language switch, and one process-wide list of the component fields that hold text
 * keys.
 */
#include "platform/services/TextLocalization.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bh {

namespace {
std::vector<TextKeyField>& Fields() {
  static std::vector<TextKeyField> f;
  return f;
}
}  // namespace

std::string Localize(std::string_view key) {
  if (World* w = World::CurrentOrNull())
    if (auto* t = w->services().Get<ITextLocalization>()) return t->GetLocalizedValue(key);
  return "";
}

bool SwitchLanguage(World& world, std::function<void()> done) {
  ITextLocalization* text = world.services().Get<ITextLocalization>();
  if (!text) {
    Log::Warning("no text manager to switch the language");
    return false;
  }
  // Any other code, such as "" before a language is chosen, is left as it is, but the table still
  // reloads.
  const std::string now = text->CurrentLanguage();
  if (now == "ja") text->SetCurrentLanguage("en");
  else if (now == "en") text->SetCurrentLanguage("ja");
  // Set before the load starts, so that this load is the one that runs it.
  text->SetLoadJsonFinished(std::move(done));
  text->LoadLocalizedText();
  return true;
}

void DeclareTextKeyField(std::string component, std::string field) {
  auto& f = Fields();
  if (std::none_of(f.begin(), f.end(), [&](const TextKeyField& k) { return k.component == component && k.field == field; }))
    f.push_back({std::move(component), std::move(field)});
}

const std::vector<TextKeyField>& TextKeyFields() { return Fields(); }

}  // namespace bh
