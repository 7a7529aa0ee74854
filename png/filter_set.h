#pragma once
// The PNG filter types and a set of them, one bit per type (bit i is filter type i).
#include <cstdint>
#include <initializer_list>

namespace quirtle {

enum class PngFilter : uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

class PngFilterSet {
  public:
    constexpr PngFilterSet() = default;
    constexpr PngFilterSet(std::initializer_list<PngFilter> filters) {
        for (PngFilter f : filters) {
            bits_ |= Bit(f);
        }
    }
    // Bits above the five filter types are dropped: they name no filter.
    static constexpr PngFilterSet FromBits(uint8_t bits) {
        PngFilterSet set;
        set.bits_ = bits & 0x1F;
        return set;
    }

    constexpr bool Contains(PngFilter f) const { return (bits_ & Bit(f)) != 0; }
    constexpr bool IsExactly(PngFilter f) const { return bits_ == Bit(f); }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr uint8_t Bits() const { return bits_; }
    friend constexpr bool operator==(PngFilterSet, PngFilterSet) = default;

  private:
    static constexpr uint8_t Bit(PngFilter f) {
        return static_cast<uint8_t>(1u << static_cast<int>(f));
    }
    uint8_t bits_ = 0;
};

}  // namespace quirtle
