// The program's operator new and delete: malloc and free, with a count of allocations for
// --stats. Linked into the brindlehop program only. The aligned forms are left as they are.
#include <cstdlib>
#include <new>

#include "app/FrameStats.h"

namespace {
void* Allocate(std::size_t n) noexcept {
  bh::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
[[maybe_unused]] const bool g_counting = (bh::g_allocationsCounted.store(true), true);
}  // namespace

void* operator new(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
