#pragma once
// Polls the installed package service at the start of every frame, so downloads finish on
// the main loop and the sequences waiting on them resume in the same frame.
#include "platform/core/Subsystem.h"
#include "platform/core/World.h"
#include "platform/services/PackageService.h"

namespace bh {

class PackagePump : public Subsystem {
 public:
  void OnInput(World& world) override {
    if (auto* s = world.services().Get<IPackageService>()) s->Poll();
  }
};

}  // namespace bh
