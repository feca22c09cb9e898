// The replaced global operator new (and, with QUORLET_COUNT_MALLOC, malloc) behind
// AllocationCounter.h. Every replacement forwards to the C library's allocator, so memory from
// one form may be freed by the matching delete as usual.

#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{

// Plain integers in thread-local storage: no constructor runs, so counting is safe from the
// first allocation of every thread, the C library's own included.
constinit thread_local std::uint64_t t_newCalls = 0;
// Stays at zero unless QUORLET_COUNT_MALLOC is defined, since only the interposed functions at the
// end raise it.
constinit thread_local std::uint64_t t_mallocCalls = 0;
constinit thread_local TestSupport::AllocationHook t_hook = nullptr;
constinit thread_local bool t_inHook = false;

// Runs the thread's hook before the memory is requested. An allocation made inside the hook is
// still counted, but the flag stops it from calling the hook again, which would otherwise recurse
// without end.
void CallHook(std::size_t size)
{
    if (t_hook == nullptr || t_inHook) return;
    t_inHook = true;
    t_hook(size);
    t_inHook = false;
}

void* Allocate(std::size_t size)
{
    ++t_newCalls;
    CallHook(size);
    // malloc(0) may return null, which the loop below would take for exhausted memory, while
    // operator new must give a non-null pointer even for zero bytes.
    if (size == 0) size = 1;
    while (true)
    {
        if (void* p = std::malloc(size)) return p;
        // Fetched anew on each pass, because a handler may install another one or remove itself. A
        // handler that returns leads to another try; with none installed the loop ends in
        // bad_alloc.
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t align)
{
    ++t_newCalls;
    CallHook(size);
    const auto alignment = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    while (true)
    {
        // With alignment 32, a size of 40 becomes (40 + 31) / 32 * 32 = 64. A size of 0 rounds to
        // 0, so one whole alignment unit is requested instead.
        if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

} // namespace

namespace TestSupport
{

// Running totals of the calling thread, never reset here: the cost of a piece of code is the
// difference between two readings on the same thread.
AllocationCounts ThreadAllocations()
{
    return {t_newCalls, t_mallocCalls};
}

bool CountsMalloc()
{
#if defined(QUORLET_COUNT_MALLOC)
    return true;
#else
    return false;
#endif
}

// Sets the hook for the calling thread only; null turns it off.
void SetAllocationHook(AllocationHook hook)
{
    t_hook = hook;
}

} // namespace TestSupport

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
// The nothrow forms share the throwing path, so they count, call the hook and run the new-handler
// too; whatever is thrown there becomes null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return Allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return Allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align)
{
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align)
{
    return AllocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    try
    {
        return AllocateAligned(size, align);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    try
    {
        return AllocateAligned(size, align);
    }
    catch (...)
    {
        return nullptr;
    }
}

void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
// Memory from aligned_alloc is released with plain free, so the alignment is not needed here.
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}

#if defined(QUORLET_COUNT_MALLOC)
// glibc's own entry points, which the interposed functions below forward to.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);

// With this build the std::malloc in Allocate lands here too, so a plain new raises both counters.
// Aligned new raises only its own, as aligned_alloc is not interposed. Forwarding to malloc by
// name would call this function again.
extern "C" void* malloc(std::size_t size)
{
    ++t_mallocCalls;
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size)
{
    ++t_mallocCalls;
    return __libc_calloc(count, size);
}
// Counts each call, whether the block moves, grows in place or shrinks.
extern "C" void* realloc(void* p, std::size_t size)
{
    ++t_mallocCalls;
    return __libc_realloc(p, size);
}
#endif
