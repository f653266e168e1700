#pragma once

#include <atomic>

// Counts heap allocations made by the calling thread while a guard is alive. The global
// operator new replacement lives in AllocationGuard.cpp.
struct AllocationGuard
{
    AllocationGuard();
    ~AllocationGuard();
    int count() const;
};
