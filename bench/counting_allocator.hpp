#pragma once
// Counting allocator for the benchmarks that report allocations: every allocation of the program
// passes through the global operator new below. Include it in exactly one file of a benchmark
// program (each benchmark is a program of its own), since it replaces the global operators.

#include <atomic>
#include <cstdlib>
#include <new>

namespace tav::bench {

inline std::atomic<long long> gAllocations{0};

// Allocations made so far by the whole program.
inline long long AllocationCount() {
  return gAllocations.load(std::memory_order_relaxed);
}

}  // namespace tav::bench

// GCC takes the replaced pair for a mismatch once both are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  tav::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
