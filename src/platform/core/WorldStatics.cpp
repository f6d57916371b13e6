/*
 * Keeps a list of reset callbacks for statics and runs them around a nested world.
 */
#include "platform/core/WorldStatics.h"

namespace bh {

namespace {
std::vector<WorldStaticSetAside>& Registered() {
  // Function-local, so it exists even when another file's static initialiser registers first.
  static std::vector<WorldStaticSetAside> r;
  return r;
}
}  // namespace

bool RegisterWorldStatic(WorldStaticSetAside setAside) {
  Registered().push_back(std::move(setAside));
  return true;
}

WorldStaticsSetAside::WorldStaticsSetAside() {
  for (auto& s : Registered()) restore_.push_back(s());
}

WorldStaticsSetAside::~WorldStaticsSetAside() {
  // Newest first, so a static registered twice ends with its original value.
  for (auto it = restore_.rbegin(); it != restore_.rend(); ++it) (*it)();
}

}  // namespace bh
