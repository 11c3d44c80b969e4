#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// Memory for a large drawing. Most of a first load is the kernel handing out fresh pages: 4 KB
// at a time, hundreds of thousands of page faults for a drawing of half a million elements. The
// memory here is asked of the kernel in large blocks backed with transparent huge pages of 2 MB,
// so the same drawing takes its memory in a few dozen faults.
//
// Small pieces, such as the elements, are carved from blocks of 16 MB. A piece given back is kept
// for the next piece of its size; the blocks are never returned. Each thread carves from blocks
// of its own, so no lock is taken.

// Pieces up to this size come from the blocks, larger ones from the global heap.
inline constexpr std::size_t largestBlockPiece = 512;

// A piece of at least size bytes, aligned to 8 (pieces follow each other without a gap, so an
// object of 88 bytes takes 88); for objects whose members need no wider alignment. Throws
// std::bad_alloc when no memory is left.
void *allocateOnHugePages(std::size_t size);
// Gives back a piece of allocateOnHugePages of the same size.
void releaseOnHugePages(void *piece, std::size_t size) noexcept;
// For a process just forked: its next pieces come from blocks of its own. The blocks it shares
// with its parent are left alone, since writing into them copies their pages from the parent's
// one at a time, 4 KB with a fault and a flush of the address cache each, where a fresh block
// takes one fault per huge page. The pieces given back before the fork are forgotten with them.
void carveOwnHugePageBlocks();

// Maps the first block this thread carves from and has another thread make its first huge page
// ready, while this one goes on: the process's first drawing, even an empty one, touches that
// page, and the kernel's clearing of it is then done. For the start of the program; nothing when
// the thread carved already, with one processor, or in a build with AddressSanitizer, whose
// elements come from the global heap.
void prepareFirstHugePage();

// Has another thread fault in the pages of memory that this thread is about to write for the
// first time, such as a window's pixels, while this one goes on; what the memory holds stays as
// it is. The kernel hands out a fresh page at its first write, and on a virtual machine that
// takes microseconds a page. Nothing with one processor or in a forked worker.
void preparePagesBeside(const void *memory, std::size_t size);

// While an object of this class lives, the thread carves its pieces from huge pages that another
// thread made ready ahead: the kernel clears a fresh huge page when it is first touched, which is
// much of the time a large drawing's read takes. The page after the one being carved is made
// ready, so the read never waits for it; when the outermost scope of the thread ends, what was
// made ready and not carved goes back to the kernel, so the process holds no page more than it
// carved. For a read of a drawing; scopes nest.
class C_pages_prepared_ahead
{
public:
    C_pages_prepared_ahead();
    ~C_pages_prepared_ahead();
    C_pages_prepared_ahead(const C_pages_prepared_ahead &) = delete;
    C_pages_prepared_ahead &operator=(const C_pages_prepared_ahead &) = delete;
};

// A block of at least size bytes for one large object, such as the storage of a vector that holds
// an entry per element: from 2 MB on it is mapped on its own and advised for huge pages, smaller
// blocks come from the global heap. Throws std::bad_alloc when no memory is left.
void *allocateLargeOnHugePages(std::size_t size);
// Gives back a block of allocateLargeOnHugePages of the same size.
void releaseLargeOnHugePages(void *block, std::size_t size) noexcept;

// True in a build with AddressSanitizer, which watches each piece of the global heap only: its
// users take their memory from there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool addressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool addressSanitized = true;
#else
inline constexpr bool addressSanitized = false;
#endif
#else
inline constexpr bool addressSanitized = false;
#endif

// The allocator of a container whose storage grows large: allocateLargeOnHugePages, or in a
// sanitizer build the global heap.
template <class T> struct C_huge_page_allocator
{
    using value_type = T;

    C_huge_page_allocator() = default;
    template <class U> C_huge_page_allocator(const C_huge_page_allocator<U> &) {}

    T *allocate(std::size_t count)
    {
        if (count > SIZE_MAX / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t size = count * sizeof(T);
        return static_cast<T *>(addressSanitized ? ::operator new(size)
                                                 : allocateLargeOnHugePages(size));
    }
    void deallocate(T *block, std::size_t count) noexcept
    {
        if (addressSanitized)
            ::operator delete(block);
        else
            releaseLargeOnHugePages(block, count * sizeof(T));
    }

    template <class U> bool operator==(const C_huge_page_allocator<U> &) const { return true; }
};
