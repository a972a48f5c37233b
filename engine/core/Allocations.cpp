/*
 * Replaces the global operator new and delete, so a request made through new raises two counters
 * before malloc or aligned_alloc serves it. One counter is atomic and shared by the process; the
 * other is thread-local and needs no synchronisation. Frees are not counted, so the cost of a
 * stretch of code is the difference between two readings.
 */
#include "engine/core/Allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> g_allocations{0};
thread_local std::uint64_t g_allocationsOnThisThread = 0;

void CountOne() {
  // Relaxed order is enough: the total stays exact, and no other data is published through it.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  ++g_allocationsOnThisThread;
}

void* Allocate(std::size_t size) {
  CountOne();
  // malloc(0) may return null, which the next line would take for a failure.
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  CountOne();
  const std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc wants a multiple of the alignment: 20 bytes at 16 give 35 / 16 * 16 = 32.
  const std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
  throw std::bad_alloc();
}
}  // namespace

std::uint64_t engine::Allocations::Count() { return g_allocations.load(std::memory_order_relaxed); }
std::uint64_t engine::Allocations::CountOnThisThread() { return g_allocationsOnThisThread; }

// The counting hooks (replaceable global allocation functions).
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  CountOne();
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  CountOne();
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
