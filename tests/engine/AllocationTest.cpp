// Replaces the global allocation functions of this test program to count what the audio path
// allocates. Counting is switched on only around the calls under test.
#include "EngineTestUtil.h"

#include "engine/QuadEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{

// Constant-initialised, so usable by allocations made before main(). Atomic because any thread may
// allocate.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<long> deallocations{0};

void* allocate(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1);
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a real pointer even for size zero.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1);
    const std::size_t a = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment, as C11 asks of aligned_alloc: 100 bytes at 64
    // become 163 / 64 * 64 = 128, and size 0 becomes 64.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded))
        return p;
    throw std::bad_alloc();
}

// The nothrow forms count and allocate as the others do; they answer a failure with nullptr.
void* allocateNoThrow(std::size_t size) noexcept
{
    try
    {
        return allocate(size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void* allocateAlignedNoThrow(std::size_t size, std::align_val_t alignment) noexcept
{
    try
    {
        return allocateAligned(size, alignment);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

// free() takes blocks from both malloc and aligned_alloc, so every delete form below can end here.
// Deleting null is not counted.
void release(void* p) noexcept
{
    if (p != nullptr && counting.load(std::memory_order_relaxed))
        deallocations.fetch_add(1);
    std::free(p);
}

// Zeroes the totals before switching counting on, and leaves them readable afterwards. Scopes must
// not nest: an inner one would clear the outer's totals and stop its counting.
struct CountScope
{
    CountScope()
    {
        allocations = 0;
        deallocations = 0;
        counting = true;
    }
    ~CountScope() { counting = false; }
};

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a)
{
    return allocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return allocateAligned(size, a);
}
// A replacement set must be complete: a library that allocates with a form left out here would
// get the runtime's own allocator and free into this one (or the reverse).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateNoThrow(size);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateAlignedNoThrow(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateAlignedNoThrow(size, a);
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(p);
}

using namespace vrxt590;
using namespace enginetest;

TEST(Allocation, CounterSeesAnAllocation)
{
    long seen = 0;
    {
        CountScope scope;
        auto* p = new std::vector<float>(100);
        delete p;
        // The nothrow form goes through the same counter (and back into the same free).
        auto* q = new (std::nothrow) float[100];
        delete[] q;
        seen = allocations.load();
    }
    EXPECT_GE(seen, 3);
}

// Every path of a block: first-block snap, routing, pitch splices, lock engage, commands and
// loop requests, link, power and dual changes, and a block of no samples.
TEST(Allocation, ProcessNeverAllocates)
{
    auto engine = preparedEngine(48000.0);
    std::vector<float> left = noise(4096, 51), right = noise(4096, 52);
    QuadParams p;
    p.unit[0].delay[0] = 30.0;
    p.unit[0].delay[1] = 70.0;
    p.unit[1].delay[0] = 110.0;
    p.unit[1].delay[1] = 5.0;
    p.unit[0].pitch[0] = 1.5;
    p.unit[1].pitch[1] = 0.5;
    p.unit[0].vco = true;
    p.unit[0].depth = 5.0f;
    p.unit[0].regen[0] = 8.0f;

    // Starts after the engine, the buffers and the parameters are set up, since preparing them may
    // allocate.
    CountScope scope;
    for (int block = 0; block < 60; ++block)
    {
        // The differing periods (4, 7, 11 and 2) make the switches meet in many combinations over
        // 60 blocks.
        p.routing = block % 4;
        p.dual = block % 7 == 3;
        p.power = block % 11 != 5;
        p.link = block % 2 == 0;
        p.unit[1].lock[0] = block >= 20 && block < 50;
        p.unit[0].delay[1] = 70.0 + block;
        if (block == 25)
        {
            // Blocks 25 and 35 both fall while the lock is on, from block 20 to 49.
            engine->getUnit(1).setLoopStart(0, 400000);
            engine->getUnit(1).setLoopEnd(0, 300000);
            engine->getUnit(1).loop(0);
        }
        if (block == 35)
            engine->getUnit(1).play(0);
        engine->process(left.data(), right.data(), block == 40 ? 0 : 512, p);
    }
    EXPECT_EQ(allocations.load(), 0);
    // Checked separately because a block freed during processing would not show in the allocation
    // count.
    EXPECT_EQ(deallocations.load(), 0);
}
