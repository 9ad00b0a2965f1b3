// Counts the heap allocations the calling thread makes while a TAllocationCount lives, for
// tests of code that runs per cell per paint and must not allocate. Only a sanitized build
// calls back on every allocation; elsewhere Available() is false and a test skips.
#pragma once

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VD_TEST_ALLOCATION_HOOKS 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

namespace vd_test {

class TAllocationCount {
 public:
  TAllocationCount() {
    Install();
    Count() = 0;
    Counting() = true;
  }
  ~TAllocationCount() { Counting() = false; }
  TAllocationCount(const TAllocationCount&) = delete;
  TAllocationCount& operator=(const TAllocationCount&) = delete;

  [[nodiscard]] static bool Available() {
#ifdef VD_TEST_ALLOCATION_HOOKS
    return true;
#else
    return false;
#endif
  }
  [[nodiscard]] std::size_t Allocations() const { return Count(); }

 private:
  // Per thread: another thread's allocations during the count are not the code's under test.
  static std::size_t& Count() {
    static thread_local std::size_t count = 0;
    return count;
  }
  static bool& Counting() {
    static thread_local bool counting = false;
    return counting;
  }
  static void Install() {
#ifdef VD_TEST_ALLOCATION_HOOKS
    // The sanitizer keeps a handful of hook slots: one, taken once, serves every count.
    static const bool installed = [] {
      __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
      return true;
    }();
    (void)installed;
#endif
  }
  static void OnMalloc(const volatile void*, std::size_t) {
    if (Counting()) ++Count();
  }
  static void OnFree(const volatile void*) {}
};

}  // namespace vd_test
