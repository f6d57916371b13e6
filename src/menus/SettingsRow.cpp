/*
 * Ties one row's widgets to the stored device settings. A slider move or a button click writes the
 * store first, and Refresh then reads it back, so the row shows what is kept and not what was
 * asked for. Start connects the widgets once and draws the row for the first time. The language
 * row takes its own branch in both Refresh and OnClickRow.
 */
#include "menus/SettingsRow.h"

#include <cmath>

#include "menus/SettingsWindow.h"
#include "menus/TitleManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh {

void SettingsRow::Reflect(TypeBuilder<SettingsRow>& b) {
  b.Field("setting", &SettingsRow::setting)
      .Field("label", &SettingsRow::label)
      .Field("onKey", &SettingsRow::onKey)
      .Field("offKey", &SettingsRow::offKey)
      .Field("labelText", &SettingsRow::labelText)
      .Field("valueText", &SettingsRow::valueText)
      .Field("slider", &SettingsRow::slider)
      .Field("button", &SettingsRow::button)
      .Operation("Refresh", &SettingsRow::Refresh)
      .Operation("OnClickRow", &SettingsRow::OnClickRow);
}

void SettingsRow::Start() {
  if (setting != LANGUAGE && !DeviceSettings::Def(setting))
    Log::Error("SettingsRow " + gameObject().Path() + ": no setting \"" + setting + "\"");
  if (!bound_) {
    bound_ = true;
    // The callbacks hold a Ref and resolve it on every call, so a widget that outlives its row
    // finds null and does nothing.
    Ref<SettingsRow> self(this);
    if (Slider* s = slider.get())
      s->AddOnValueChanged([self](float v) {
        SettingsRow* row = self.get();
        DeviceSettings* settings = row ? SettingsOf(row->world()) : nullptr;
        if (!settings) return;
        settings->Set(row->setting, v);
        row->Refresh();
      });
    if (Button* b = button.get())
      b->AddOnClick([self] {
        if (SettingsRow* row = self.get()) row->OnClickRow();
      });
  }
  Refresh();
}

void SettingsRow::Refresh() {
  if (Text* t = labelText.get()) t->SetText(Localize(label));
  Text* value = valueText.get();
  if (setting == LANGUAGE) {
    if (value) value->SetText(Localize("SETTINGS_LANGUAGE_NAME"));
    return;
  }
  const DeviceSettings* settings = SettingsOf(world());
  const DeviceSettingDef* def = DeviceSettings::Def(setting);
  if (!settings || !def) return;
  const float v = settings->Value(setting);
  if (def->kind == DeviceSettingKind::Volume) {
    // Set without notifying: the slider's handler calls Refresh, and a notifying write here would
    // run that handler again.
    if (Slider* s = slider.get()) s->SetValueWithoutNotify(v);
    // Rounded, not cut: 0.256 becomes 25.6 and shows "26%", where a plain cast would show 25.
    if (value) value->SetText(std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%");
  } else if (value) {
    // Switches are stored as floats too; OnClickRow writes 0 or 1, and 0.5 separates the two.
    value->SetText(Localize(v >= 0.5f ? onKey : offKey));
  }
}

void SettingsRow::OnClickRow() {
  if (setting == LANGUAGE) {
    World* w = &world();
    const bool switched = SwitchLanguage(*w, [w] {
      SettingsWindow::RelabelScenes(*w);
      // The title names the other language on its own switch.
      for (TitleManager* t : w->FindObjectsOfType<TitleManager>()) t->ReloadTitleSceneText();
    });
    // A device setting: the pick outlasts a restart even before a player exists.
    if (const ITextLocalization* text = w->services().Get<ITextLocalization>(); switched && text) {
      // Stored only after a successful switch, and read back from the service, so the saved
      // language is the one in use.
      Prefs().SetString(DeviceSettings::LANGUAGE_KEY, text->CurrentLanguage());
      Prefs().Save();
    }
    return;
  }
  DeviceSettings* settings = SettingsOf(world());
  const DeviceSettingDef* def = DeviceSettings::Def(setting);
  // A click on a volume row ends here; its slider does the writing.
  if (!settings || !def || def->kind != DeviceSettingKind::Switch) return;
  settings->Set(setting, settings->On(setting) ? 0.0f : 1.0f);
  Refresh();
}

}  // namespace bh
