// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory for a large table that is read at random places: taken in 2 MB pages where the
// system offers them (transparent huge pages), so that a look-up in a table of hundreds of
// megabytes does not also miss the processor's page table cache on most reads.

#include <cstddef>
#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace taviq::script {

template <class T> class TableMemory {
public:
    using value_type = T;
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;

    TableMemory() = default;
    template <class U> explicit TableMemory(const TableMemory<U>&) {}

    T* allocate(std::size_t count) {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < kHugePage) {
            return static_cast<T*>(::operator new(bytes));
        }
        // Mapped at a huge page boundary, with room to find one, and the rest given back.
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* mapped = ::mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            throw std::bad_alloc();
        }
        auto* start = static_cast<char*>(mapped);
        // Moved forward to the boundary within the mapping, so the pointer keeps its origin.
        auto* aligned = start + (kHugePage - reinterpret_cast<std::uintptr_t>(start) % kHugePage) % kHugePage;
        if (aligned > start) {
            ::munmap(start, static_cast<std::size_t>(aligned - start));
        }
        if (const std::size_t after = static_cast<std::size_t>(start + rounded + kHugePage - (aligned + rounded))) {
            ::munmap(aligned + rounded, after);
        }
        ::madvise(aligned, rounded, MADV_HUGEPAGE);
        return reinterpret_cast<T*>(aligned);
    }

    void deallocate(T* pointer, std::size_t count) {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < kHugePage) {
            ::operator delete(pointer);
            return;
        }
        ::munmap(pointer, (bytes + kHugePage - 1) / kHugePage * kHugePage);
    }

    template <class U> bool operator==(const TableMemory<U>&) const { return true; }
};

} // namespace taviq::script
