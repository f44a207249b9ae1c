#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

// Memory pages of the system's own, mapped for one array alone.
namespace Pages {

// `bytes` rounded up to whole pages.
size_t wholePages(size_t bytes);
// Fresh pages, zero-filled; std::bad_alloc when there are none.
void* map(size_t bytes);
// The same pages grown or shrunk to `to` bytes, moved elsewhere when they must be: their
// contents move without a copy. std::bad_alloc, and the pages unchanged, when there is no room.
void* remap(void* pages, size_t from, size_t to);
void unmap(void* pages, size_t bytes) noexcept;

}  // namespace Pages

// An array of plain values in pages of its own, for the arrays of a long list (a million
// rows, and a sort's entries for them). Its pages go back to the system the moment it lets
// them go, whatever the allocator would keep for later: a sort that replaces a list's rows
// leaves no memory behind. It grows without copying its values and without holding them twice.
template <typename T>
class PageArray {
    static_assert(std::is_trivially_copyable_v<T>, "the values move as bytes");

public:
    PageArray() = default;
    // `count` values, each T{}.
    explicit PageArray(size_t count) { resize(count); }
    PageArray(const PageArray& other) {
        reserve(other.size_);
        if (other.size_) std::memcpy(data_, other.data_, other.size_ * sizeof(T));
        size_ = other.size_;
    }
    PageArray(PageArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    PageArray& operator=(PageArray other) noexcept {
        swap(other);
        return *this;
    }
    ~PageArray() { release(); }

    void swap(PageArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t capacity() const { return capacity_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](size_t index) { return data_[index]; }
    const T& operator[](size_t index) const { return data_[index]; }

    void reserve(size_t count) {
        if (count <= capacity_) return;
        const size_t bytes = Pages::wholePages(count * sizeof(T));
        data_ = static_cast<T*>(data_ ? Pages::remap(data_, capacityBytes(), bytes) : Pages::map(bytes));
        capacity_ = bytes / sizeof(T);
    }
    void resize(size_t count) {
        reserve(count);
        std::fill(data_ + std::min(size_, count), data_ + count, T{});
        size_ = count;
    }
    void push_back(const T& value) {
        if (size_ == capacity_) reserve(std::max<size_t>(1, 2 * capacity_));
        data_[size_++] = value;
    }
    T* erase(T* first, T* last) {
        std::memmove(first, last, size_t(end() - last) * sizeof(T));
        size_ -= size_t(last - first);
        return first;
    }
    T* erase(T* at) { return erase(at, at + 1); }
    // Empties the array and gives its pages back.
    void clear() { PageArray().swap(*this); }
    // The same pages as an array of smaller values, each made of the value in its place by
    // `convert`: a long array becomes another without a second one beside it. The pages past
    // the new values go back.
    template <typename U, typename Convert>
    PageArray<U> convertedTo(Convert convert) && {
        static_assert(sizeof(U) <= sizeof(T) && std::is_trivially_copyable_v<U>, "each value is made in place");
        char* const bytes = reinterpret_cast<char*>(data_);
        // Front to back, a new value covers only old ones already read.
        for (size_t i = 0; i < size_; ++i) {
            T value;
            std::memcpy(&value, bytes + i * sizeof(T), sizeof(T));
            const U converted = convert(value);
            std::memcpy(bytes + i * sizeof(U), &converted, sizeof(U));
        }
        PageArray<U> result;
        result.capacity_ = capacityBytes() / sizeof(U);
        result.data_ = reinterpret_cast<U*>(std::exchange(data_, nullptr));
        result.size_ = std::exchange(size_, 0);
        capacity_ = 0;
        result.shrinkToFit();
        return result;
    }
    // Gives back the pages past the values.
    void shrinkToFit() {
        if (size_ == 0) return clear();
        const size_t bytes = Pages::wholePages(size_ * sizeof(T));
        if (bytes == capacityBytes()) return;
        data_ = static_cast<T*>(Pages::remap(data_, capacityBytes(), bytes));
        capacity_ = bytes / sizeof(T);
    }

private:
    template <typename>
    friend class PageArray;

    size_t capacityBytes() const { return Pages::wholePages(capacity_ * sizeof(T)); }
    void release() {
        if (data_) Pages::unmap(data_, capacityBytes());
    }

    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};
