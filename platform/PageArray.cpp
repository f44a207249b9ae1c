#include "platform/PageArray.h"

#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace Pages {

namespace {

// Address room alone: no memory stands behind it, nor is any counted against the system's limit,
// until part of it is made readable and writable.
void* reserve(size_t room) {
    void* pages = mmap(nullptr, room, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    return pages;
}

bool makeUsable(void* pages, size_t bytes) { return bytes == 0 || mprotect(pages, bytes, PROT_READ | PROT_WRITE) == 0; }

}  // namespace

size_t wholePages(size_t bytes) {
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

void* map(size_t bytes) {
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    return pages;
}

void* map(size_t bytes, size_t room) {
    void* pages = reserve(room);
    if (!makeUsable(pages, bytes)) {
        munmap(pages, room);
        throw std::bad_alloc();
    }
    return pages;
}

void* grow(void* pages, size_t from, size_t to, size_t& room) {
    char* const start = static_cast<char*>(pages);
    if (to <= room) {
        if (!makeUsable(start + from, to - from)) throw std::bad_alloc();
        return pages;
    }
    const size_t newRoom = wholePages(std::max(to, 4 * room));
    char* const fresh = static_cast<char*>(reserve(newRoom));
    if (!makeUsable(fresh, to)) {
        munmap(fresh, newRoom);
        throw std::bad_alloc();
    }
    // The used pages move without a copy where the system can move them in one piece.
    if (mremap(start, from, from, MREMAP_MAYMOVE | MREMAP_FIXED, fresh) != MAP_FAILED) {
        // Only the room past them is still ours at the old place: what they left is the system's again.
        munmap(start + from, room - from);
    } else {
        std::memcpy(fresh, start, from);
        munmap(start, room);
    }
    room = newRoom;
    return fresh;
}

void* remap(void* pages, size_t from, size_t to) {
    void* moved = mremap(pages, from, to, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) throw std::bad_alloc();
    return moved;
}

void unmap(void* pages, size_t bytes) noexcept { munmap(pages, bytes); }

}  // namespace Pages
