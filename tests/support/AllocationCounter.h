#pragma once
// Counts heap allocations made by the calling thread, for tests and benchmarks that promise a
// frame allocates nothing.
//
// Linking AllocationCounter.cpp into a program replaces every form of the global operator new
// there, so each C++ allocation on a thread adds one to that thread's count. Counts are kept
// per thread: a frame measured on the main thread does not see the audio mixer, the log writer
// or the GL driver's worker threads. The GL driver itself is C and allocates with malloc, which
// operator new does not see; programs built with QUORLET_COUNT_MALLOC (the benchmarks, never a
// sanitizer build) also count malloc, calloc and realloc, so the driver's share can be shown
// apart from ours.
//
//   TestSupport::AllocationScope scope;
//   runtime.Frame(dt);
//   EXPECT_EQ(scope.NewCalls(), 0u);

#include <cstddef>
#include <cstdint>

namespace TestSupport
{

struct AllocationCounts
{
    std::uint64_t newCalls = 0;    // operator new, every form
    std::uint64_t mallocCalls = 0; // malloc, calloc, realloc (operator new's own calls included)
};

// The calling thread's counts since it started.
AllocationCounts ThreadAllocations();
// Whether malloc is counted in this program.
bool CountsMalloc();

// Called on the calling thread at each operator new while set (nullptr clears it), with the size
// asked for; allocations the hook itself makes are counted but do not call it again. A test
// sets one to show where an unexpected allocation came from.
using AllocationHook = void (*)(std::size_t size);
void SetAllocationHook(AllocationHook hook);

// The calling thread's allocations between its construction and each call.
class AllocationScope
{
public:
    AllocationScope() : _start(ThreadAllocations()) {}
    std::uint64_t NewCalls() const { return ThreadAllocations().newCalls - _start.newCalls; }
    std::uint64_t MallocCalls() const { return ThreadAllocations().mallocCalls - _start.mallocCalls; }

private:
    AllocationCounts _start;
};

} // namespace TestSupport
