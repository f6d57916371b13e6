#pragma once
// A content value held once however many objects load it.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Reflection.h"

namespace bh {

/// An immutable field value (the sprite list of a tile type): every load of an equal value
/// shares one copy, so each realised object holds a pointer instead of its own. Only for
/// values that refer to no objects (loading fixes references up by address).
template <class T>
class Shared {
 public:
  Shared() = default;
  explicit Shared(T v) : v_(Intern(std::move(v))) {}

  [[nodiscard]] const T& get() const noexcept { return v_ ? *v_ : Empty(); }
  const T& operator*() const noexcept { return get(); }
  const T* operator->() const noexcept { return &get(); }
  bool operator==(const Shared& o) const { return get() == o.get(); }

 private:
  static const T& Empty() {
    static const T e{};
    return e;
  }
  // Distinct values are few (one per template field), so a scan of the live ones is enough.
  static std::shared_ptr<const T> Intern(T v) {
    static std::mutex m;
    static std::vector<std::weak_ptr<const T>> pool;
    std::lock_guard lock(m);
    std::erase_if(pool, [](const std::weak_ptr<const T>& w) { return w.expired(); });
    for (const auto& w : pool)
      if (auto s = w.lock(); *s == v) return s;
    auto s = std::make_shared<const T>(std::move(v));
    pool.push_back(s);
    return s;
  }
  std::shared_ptr<const T> v_;
};

template <class T>
struct FieldCodec<Shared<T>> {
  static void Load(Shared<T>& v, const json& j, const LoadContext& c) {
    T loaded{};
    LoadValue(loaded, j, c);
    v = Shared<T>(std::move(loaded));
  }
  static json Dump(const Shared<T>& v) { return DumpValue(v.get()); }
};

}  // namespace bh
