/*
 * Keeps the block's bytes in pages from Pages: resizeTo rounds every request up to whole pages,
 * then maps, remaps or unmaps them, and makeRoom at least doubles the capacity.
 */
#include "platform/TextBlock.h"

#include "platform/PageArray.h"

#include <algorithm>

TextBlock::TextBlock(size_t capacity) { resizeTo(capacity); }

TextBlock::~TextBlock() {
    if (bytes_) Pages::unmap(bytes_, capacity_);
}

void TextBlock::makeRoom(size_t count) {
    if (room() >= count) return;
    // For example, a capacity of 4096 with 4000 used and 200 wanted asks for 8192.
    resizeTo(std::max(size_ + count, 2 * capacity_));
}

void TextBlock::shrinkToFit() { resizeTo(size_); }

void TextBlock::resizeTo(size_t capacity) {
    const size_t bytes = Pages::wholePages(capacity);
    if (bytes == capacity_) return;
    if (bytes == 0) {
        Pages::unmap(bytes_, capacity_);
        bytes_ = nullptr;
    } else {
        bytes_ = static_cast<char*>(bytes_ ? Pages::remap(bytes_, capacity_, bytes) : Pages::map(bytes));
    }
    capacity_ = bytes;
}
