#include "platform/TextBlock.h"

#include <algorithm>

void TextBlock::makeRoom(size_t count) {
    if (room() >= count) return;
    moveTo(std::max(size_ + count, 2 * capacity_));
}

void TextBlock::shrinkToFit() {
    if (room() > 0) moveTo(size_);
}

void TextBlock::moveTo(size_t capacity) {
    TextBlock moved(capacity);
    moved.append(data(), size_);
    *this = std::move(moved);
}
