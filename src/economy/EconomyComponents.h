#pragma once
// The lives, currency and shop components.
namespace bh {
void RegisterEconomyComponents();
}  // namespace bh
