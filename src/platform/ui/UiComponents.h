#pragma once
// Registration of the UI component types and the event system.
namespace bh {
class World;
void RegisterUiComponents();
void InstallUi(World& world);
}  // namespace bh
