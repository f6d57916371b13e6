#pragma once
// State a world leaves in statics, beyond its own objects: the long-lived singletons'
// `Instance`, positions kept across a retry's scene load. A world run inside another (a
// replay watched from the running game) must start without it, as a fresh program would,
// and leave the outer world's as it found it.
#include <functional>
#include <utility>
#include <vector>

namespace bh {

/// Puts one static back to its program-start value and answers how to restore it.
using WorldStaticSetAside = std::function<std::function<void()>()>;

/// Registers a static (at static initialisation: `const bool x = RegisterWorldStatic(...)`).
bool RegisterWorldStatic(WorldStaticSetAside setAside);

/// `value` becomes `fresh` while a world runs inside another.
template <class T>
bool RegisterWorldStatic(T& value, T fresh) {
  return RegisterWorldStatic([&value, fresh] {
    return std::function<void()>([&value, was = std::exchange(value, fresh)] { value = was; });
  });
}

/// While it lives, every registered static holds its program-start value; afterwards each
/// holds again what it held before.
class WorldStaticsSetAside {
 public:
  WorldStaticsSetAside();
  ~WorldStaticsSetAside();
  WorldStaticsSetAside(const WorldStaticsSetAside&) = delete;
  WorldStaticsSetAside& operator=(const WorldStaticsSetAside&) = delete;

 private:
  std::vector<std::function<void()>> restore_;
};

}  // namespace bh
