// Reads typed values from a fuzzer's bytes, front to back; past the end every read is 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace korvel::fuzz {

class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    template <typename T>
    T Take() {
        T v{};
        std::size_t n = sizeof(T) < size_ - at_ ? sizeof(T) : size_ - at_;
        if (at_ < size_) std::memcpy(&v, data_ + at_, n);
        at_ += sizeof(T);
        return v;
    }
    // A small integer coordinate, -range..range.
    int Small(int range) {
        return static_cast<int>(Take<std::uint16_t>() % (2 * range + 1)) - range;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace korvel::fuzz
