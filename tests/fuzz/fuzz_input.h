// Reads a fuzzer's bytes as the values a target needs. Past the end every
// read gives 0 (or an empty string), so that every input, however short,
// is a complete case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }
    size_t left() const { return size_ - pos_; }

    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    uint16_t u16() { return static_cast<uint16_t>(byte() | byte() << 8); }

    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(byte()) << (8 * i);
        return v;
    }

    int32_t i32() { return static_cast<int32_t>(u32()); }

    // A number in lo ... hi, from as many bytes as the range needs.
    uint32_t inRange(uint32_t lo, uint32_t hi) {
        const uint64_t span = static_cast<uint64_t>(hi) - lo + 1;
        uint64_t v = 0;
        for (uint64_t reach = 1; reach < span; reach <<= 8) v = v << 8 | byte();
        return static_cast<uint32_t>(lo + v % span);
    }

    // n bytes, fewer where the input ends first.
    std::string bytes(size_t n) {
        if (n > left()) n = left();
        std::string out(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return out;
    }

    std::string rest() { return bytes(left()); }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace fuzz
