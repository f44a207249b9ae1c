#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

// Bytes of packed text in pages of their own, of a fixed capacity, filled from their start: a
// long list writes each row's text once, straight into its room. The pages go back to the
// system the moment the block goes, so that a list emptied by a search leaves no memory behind
// with the allocator; they grow and shrink without a copy.
class TextBlock {
public:
    TextBlock() = default;
    // Room for at least `capacity` bytes, in whole pages.
    explicit TextBlock(size_t capacity);
    TextBlock(TextBlock&& other) noexcept
        : bytes_(std::exchange(other.bytes_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    TextBlock& operator=(TextBlock&& other) noexcept {
        std::swap(bytes_, other.bytes_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        return *this;
    }
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;
    ~TextBlock();

    const char* data() const { return bytes_; }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    size_t room() const { return capacity_ - size_; }

    // Where the next bytes go; the caller writes at most room() of them, then keeps them with grownTo().
    char* end() { return bytes_ + size_; }
    void grownTo(const char* end) { size_ = size_t(end - bytes_); }
    // Copies `count` bytes to the end; the block has room for them.
    void append(const char* bytes, size_t count) {
        if (count) std::memcpy(end(), bytes, count);
        size_ += count;
    }

    // Grows the room to at least `count` more bytes, twice as large at least.
    void makeRoom(size_t count);
    // Gives back the whole pages of the room left unused.
    void shrinkToFit();

private:
    void resizeTo(size_t capacity);

    char* bytes_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};
