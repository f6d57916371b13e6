/*
 * Makes the UI component types known to the shared type registry by name, and gives a world its
 * event and handed-layout subsystems.
 */
#include "platform/ui/UiComponents.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HandedLayout.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowPanel.h"

namespace bh {

void RegisterUiComponents() {
  auto& r = TypeRegistry::Get();
  r.Add<RectTransform>("RectTransform");
  r.Add<Canvas>("Canvas");
  r.Add<Image>("Image");
  r.Add<Text>("Text");
  r.Add<Button>("Button");
  r.Add<Slider>("Slider");
  r.Add<Dropdown>("Dropdown");
  r.Add<ScrollRect>("ScrollRect");
  r.Add<InputField>("InputField");
  r.Add<EventTrigger>("EventTrigger");
  r.Add<HandedControls>("HandedControls");
  r.Add<WindowPanel>("WindowPanel");
}

// The world takes ownership of both objects. Each call builds a new pair, so a second call on one
// world would hand it duplicates.
void InstallUi(World& world) {
  world.AddSubsystem(std::make_unique<EventSystem>());
  world.AddSubsystem(std::make_unique<HandedLayout>());
}

}  // namespace bh
