#pragma once
// Base of everything a handle can point to, and the handle itself.
#include <memory>
#include <string>

namespace bh {

class World;

/// An engine object (game object or component). Its life token expires when the object is
/// really deleted, which is how every `Ref` learns that it is gone.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  /// True between Destroy() and the end of the frame that deletes it.
  [[nodiscard]] bool IsDestroyRequested() const noexcept { return destroyRequested_; }

 protected:
  friend class World;
  template <class T> friend class Ref;
  // Made by the first Ref: most tiles' components are never referred to.
  const std::shared_ptr<char>& LifeToken() const {
    if (!life_) life_ = std::make_shared<char>(0);
    return life_;
  }
  mutable std::shared_ptr<char> life_;
  bool destroyRequested_ = false;
};

/// A reference that may outlive its object: it reads as null once the object is deleted.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <class U>
  Ref(const Ref<U>& o) : life_(o.life_), ptr_(o.ptr_) {}

  void Reset(T* p = nullptr) {
    ptr_ = p;
    if (p) life_ = static_cast<const Object*>(p)->LifeToken();
    else life_.reset();
  }
  [[nodiscard]] T* get() const noexcept { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  [[nodiscard]] bool alive() const noexcept { return get() != nullptr; }
  /// Alive and not waiting for its end-of-frame deletion.
  [[nodiscard]] bool valid() const noexcept {
    T* p = get();
    return p && !static_cast<const Object*>(p)->IsDestroyRequested();
  }
  explicit operator bool() const noexcept { return get() != nullptr; }
  T* operator->() const noexcept { return get(); }
  T& operator*() const noexcept { return *get(); }
  bool operator==(const Ref& o) const noexcept { return get() == o.get(); }
  bool operator==(const T* p) const noexcept { return get() == p; }
  bool operator==(std::nullptr_t) const noexcept { return get() == nullptr; }

 private:
  template <class U> friend class Ref;
  std::weak_ptr<char> life_;
  T* ptr_ = nullptr;
};

}  // namespace bh
