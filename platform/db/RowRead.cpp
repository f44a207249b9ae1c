/*
 * Moves the oldest batches out of a queue, taking the whole queue at once when asked for all of
 * it.
 */
#include "platform/db/RowRead.h"

#include <utility>

std::deque<PackedRows> RowRead::takeFront(std::deque<PackedRows>& waiting, size_t most) {
    if (most >= waiting.size()) return std::exchange(waiting, {});
    std::deque<PackedRows> taken;
    for (; most > 0; --most) {
        taken.push_back(std::move(waiting.front()));
        waiting.pop_front();
    }
    return taken;
}
