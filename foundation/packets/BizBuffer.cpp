#include "BizBuffer.h"

#include <cstring>

#include <string.h>

void BizBuffer::grow(std::size_t size) {
    std::size_t grown = size;
    if (size < capacity_ + 1024)
        grown = capacity_ <= 8192 ? capacity_ + 1024 : capacity_ + capacity_ / 4;
    auto bytes = std::make_unique_for_overwrite<char[]>(grown);
    if (capacity_ > 0) {
        std::memcpy(bytes.get(), bytes_.get(), capacity_);
        // A packet being written may hold a password: its old room is not freed whole.
        wipe();
    }
    bytes_ = std::move(bytes);
    capacity_ = grown;
}

void BizBuffer::wipe() {
    if (capacity_ > 0)
        explicit_bzero(bytes_.get(), capacity_);
}
