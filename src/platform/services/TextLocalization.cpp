#include "platform/services/TextLocalization.h"

#include <algorithm>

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

void DeclareTextKeyField(std::string component, std::string field) {
  auto& f = Fields();
  if (std::none_of(f.begin(), f.end(), [&](const TextKeyField& k) { return k.component == component && k.field == field; }))
    f.push_back({std::move(component), std::move(field)});
}

const std::vector<TextKeyField>& TextKeyFields() { return Fields(); }

}  // namespace bh
