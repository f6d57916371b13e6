#pragma once
// The platform services a world reaches (key-value store, database, sign-in, ...), by
// interface type, so that a test can swap in a recording or failing backend.
#include <map>
#include <memory>
#include <typeindex>

namespace bh {

class ServiceRegistry {
 public:
  template <class I>
  void Set(std::shared_ptr<I> service) {
    services_[std::type_index(typeid(I))] = std::static_pointer_cast<void>(std::move(service));
  }
  /// The service behind interface I, nullptr when none is installed.
  template <class I>
  [[nodiscard]] I* Get() const {
    auto it = services_.find(std::type_index(typeid(I)));
    return it == services_.end() ? nullptr : static_cast<I*>(it->second.get());
  }
  template <class I>
  [[nodiscard]] std::shared_ptr<I> GetShared() const {
    auto it = services_.find(std::type_index(typeid(I)));
    return it == services_.end() ? nullptr : std::static_pointer_cast<I>(it->second);
  }
  template <class I>
  void Remove() { services_.erase(std::type_index(typeid(I))); }
  void Clear() { services_.clear(); }

 private:
  std::map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace bh
