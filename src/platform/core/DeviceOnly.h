#pragma once
// Marks an object whose subtree holds the device's own state (the settings window and its
// buttons), not the run's: world snapshots, and so replay hashes, leave it out, so that a
// run hashes the same on every device and with or without the settings' way in.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class DeviceOnly : public Component {
 public:
  static void Reflect(TypeBuilder<DeviceOnly>&) {}
};

}  // namespace bh
