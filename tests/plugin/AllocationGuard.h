#pragma once

// Counts the heap calls made by the calling thread while a guard is alive: every malloc,
// calloc, realloc, aligned allocation and free (operator new and delete end in them), so the
// framework's own buffers are seen as well as the program's. Freeing a null pointer is no call.
struct AllocationGuard
{
    AllocationGuard();
    ~AllocationGuard();
    int count() const;
};
