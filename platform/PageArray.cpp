#include "platform/PageArray.h"

#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace Pages {

size_t wholePages(size_t bytes) {
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

void* map(size_t bytes) {
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    return pages;
}

void* remap(void* pages, size_t from, size_t to) {
    void* moved = mremap(pages, from, to, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) throw std::bad_alloc();
    return moved;
}

void unmap(void* pages, size_t bytes) noexcept { munmap(pages, bytes); }

}  // namespace Pages
