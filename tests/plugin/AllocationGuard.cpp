#include "AllocationGuard.h"

#include <cerrno>
#include <cstddef>

namespace
{
// Plain thread-locals of the executable: reading them allocates nothing.
thread_local bool counting = false;
thread_local int calls = 0;

void note()
{
    if (counting)
        ++calls;
}
} // namespace

AllocationGuard::AllocationGuard()
{
    calls = 0;
    counting = true;
}

AllocationGuard::~AllocationGuard()
{
    counting = false;
}

int AllocationGuard::count() const
{
    return calls;
}

#if defined(__SANITIZE_ADDRESS__)
#define VRX_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VRX_SANITIZER_HEAP 1
#endif
#endif

#ifdef VRX_SANITIZER_HEAP
// The sanitizer owns the heap functions; it reports every allocation and free to these hooks.
#include <sanitizer/allocator_interface.h>

namespace
{
void onAllocation(const volatile void*, std::size_t)
{
    note();
}
void onFree(const volatile void* p)
{
    if (p != nullptr)
        note();
}
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(onAllocation, onFree);
} // namespace
#else
// The C library's heap functions, replaced for the whole test program (and every library it
// loads) by counting ones that pass on to the C library's own entry points.
extern "C"
{
    void* __libc_malloc(std::size_t);
    void* __libc_calloc(std::size_t, std::size_t);
    void* __libc_realloc(void*, std::size_t);
    void* __libc_memalign(std::size_t, std::size_t);
    void __libc_free(void*);

    void* malloc(std::size_t size)
    {
        note();
        return __libc_malloc(size);
    }
    void* calloc(std::size_t count, std::size_t size)
    {
        note();
        return __libc_calloc(count, size);
    }
    void* realloc(void* p, std::size_t size)
    {
        note();
        return __libc_realloc(p, size);
    }
    void free(void* p)
    {
        if (p != nullptr)
            note();
        __libc_free(p);
    }
    void* aligned_alloc(std::size_t alignment, std::size_t size)
    {
        note();
        return __libc_memalign(alignment, size);
    }
    void* memalign(std::size_t alignment, std::size_t size)
    {
        note();
        return __libc_memalign(alignment, size);
    }
    int posix_memalign(void** out, std::size_t alignment, std::size_t size)
    {
        note();
        if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        void* p = __libc_memalign(alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *out = p;
        return 0;
    }
}
#endif
