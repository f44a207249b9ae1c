#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

// Bytes of packed text in one allocation of a fixed capacity, filled from its start and
// never zero-filled first: a long list writes each row's text once, straight into its room.
class TextBlock {
public:
    TextBlock() = default;
    explicit TextBlock(size_t capacity)
        : bytes_(capacity ? std::make_unique_for_overwrite<char[]>(capacity) : nullptr), capacity_(capacity) {}

    const char* data() const { return bytes_.get(); }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    size_t room() const { return capacity_ - size_; }

    // Where the next bytes go; the caller writes at most room() of them, then keeps them with grownTo().
    char* end() { return bytes_.get() + size_; }
    void grownTo(const char* end) { size_ = size_t(end - bytes_.get()); }
    // Copies `count` bytes to the end; the block has room for them.
    void append(const char* bytes, size_t count) {
        if (count) std::memcpy(end(), bytes, count);
        size_ += count;
    }

    // Moves the bytes into a block with room for at least `count` more, twice as large at least.
    void makeRoom(size_t count);
    // Moves the bytes into a block just as large, giving back the room left unused.
    void shrinkToFit();

private:
    void moveTo(size_t capacity);

    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};
