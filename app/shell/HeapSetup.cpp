#include "HeapSetup.h"

#include <alloca.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

namespace tav::shell {

namespace {

// A load allocates a model a few times the size of its design, in tens of thousands of small
// pieces, in a process that starts afresh for every command-line job: first touches of new
// pages, one fault for every 4 KiB, cost as much as the load's own work. The heap is grown once,
// by more than a large design needs, in a range the kernel may back with huge pages (one fault
// for 2 MiB), and what is freed stays in it for the next allocation rather than going back to
// the system to be faulted in again.
constexpr std::size_t kHeapReserve = std::size_t(64) << 20;
// Blocks up to this size (a design's text, a document's parts) come from that heap too.
constexpr int kLargestHeapBlock = 32 << 20;
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

// The depth of stack that the deepest work of a run takes, and more.
constexpr std::size_t kStackReserve = std::size_t(2) << 20;

// The stack grows into the address space as calls go deeper, and under a limit of the address
// space a heap that has taken all the room below the limit leaves it none: the next call deeper
// than any before would end the program, where an allocation would have been refused and named.
// The stack is grown once, at start-up, while the room is there; it keeps what it grew.
[[gnu::noinline]] void growStack() {
    rlimit stack{};
    std::size_t depth = kStackReserve;
    if (getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY)
        depth = std::min<std::size_t>(depth, stack.rlim_cur / 2);
    auto* pages = static_cast<volatile char*>(alloca(depth));
    for (std::size_t at = 0; at < depth; at += 4096) pages[at] = 0;
}

}  // namespace

void setUpHeap() {
    // Under a limit of the process's memory (ulimit -v, or of its data) a heap that grows by the
    // reserve at a time would fail a small allocation with room still below the limit, and
    // memory that runs out would reach the library's own code, which cannot fail but by ending
    // the program: the allocator is left as it is.
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (getrlimit(resource, &limit) != 0 || limit.rlim_cur != RLIM_INFINITY) {
            growStack();
            return;
        }
    }
    if (mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) == 0 ||
        mallopt(M_TRIM_THRESHOLD, 2 * kHeapReserve) == 0 || mallopt(M_TOP_PAD, kHeapReserve) == 0)
        return;
    // One allocation that the heap's free top cannot hold makes the allocator grow the heap by
    // it and the pad at once; freed, it leaves the whole range to the allocations that follow.
    // Where the allocator does not grow its heap in place, the range is empty and nothing is
    // advised.
    const auto heapEnd = [] { return reinterpret_cast<std::uintptr_t>(sbrk(0)); };
    const std::uintptr_t before = heapEnd();
    void* volatile grown = std::malloc(kHeapReserve / 4);
    std::free(grown);
    const std::uintptr_t from = (before + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t to = heapEnd() & ~(kHugePage - 1);
    // Advice only: where huge pages are not to be had, the range is faulted in page by page.
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace tav::shell
