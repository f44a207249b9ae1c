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

// Address room of `room` bytes, whole pages, whose first `bytes` are fresh zero-filled pages; the
// rest is kept for them to grow into. std::bad_alloc when there is none.
void* map(size_t bytes, size_t room);
// The pages of such room grown from `from` to `to` bytes: where they stand while they fit in
// `room`, else moved with their contents into fresh room, several times as large, which `room`
// then tells. std::bad_alloc, and the pages unchanged, when there is none.
void* grow(void* pages, size_t from, size_t to, size_t& room);

}  // namespace Pages

// An array of plain values in pages of its own, for the arrays of a long list (a million
// rows, and a sort's entries for them). Its pages go back to the system the moment it lets
// them go, whatever the allocator would keep for later: a sort that replaces a list's rows
// leaves no memory behind. It grows without copying its values and without holding them twice,
// and mostly where it stands: its pages are followed by address room kept for them. Moving pages,
// like giving them back, makes the system stop each processor that runs this program until it has
// forgotten where they were; on a busy machine that wait is the longest pause a window thread
// that grows a list as it is read could have.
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
          capacity_(std::exchange(other.capacity_, 0)),
          room_(std::exchange(other.room_, 0)) {}
    PageArray& operator=(PageArray other) noexcept {
        swap(other);
        return *this;
    }
    ~PageArray() { release(); }

    void swap(PageArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        std::swap(room_, other.room_);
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
    const T& front() const { return data_[0]; }
    const T& back() const { return data_[size_ - 1]; }

    void reserve(size_t count) {
        if (count <= capacity_) return;
        const size_t bytes = Pages::wholePages(count * sizeof(T));
        if (data_) {
            data_ = static_cast<T*>(Pages::grow(data_, capacityBytes(), bytes, room_));
        } else {
            const size_t room = std::max(bytes, kLeastRoom);
            data_ = static_cast<T*>(Pages::map(bytes, room));
            room_ = room;
        }
        capacity_ = bytes / sizeof(T);
    }
    void resize(size_t count) {
        reserve(count);
        std::fill(data_ + std::min(size_, count), data_ + count, T{});
        size_ = count;
    }
    void push_back(const T& value) { *extendBy(1) = value; }
    // `count` more values, which the caller writes: where the first of them stands.
    T* extendBy(size_t count) {
        if (size_ + count > capacity_) reserve(std::max(size_ + count, 2 * capacity_));
        T* const first = data_ + size_;
        size_ += count;
        return first;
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
        result.room_ = std::exchange(room_, 0);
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
        if (bytes == room_) return;
        Pages::unmap(reinterpret_cast<char*>(data_) + bytes, room_ - bytes);
        room_ = bytes;
        capacity_ = bytes / sizeof(T);
    }

private:
    template <typename>
    friend class PageArray;

    // Address room costs no memory: a list's rows grow to millions within it.
    static constexpr size_t kLeastRoom = size_t(256) << 20;

    size_t capacityBytes() const { return Pages::wholePages(capacity_ * sizeof(T)); }
    void release() {
        if (data_) Pages::unmap(data_, room_);
    }

    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    size_t room_ = 0;  // bytes of address room from data_, its pages included
};
