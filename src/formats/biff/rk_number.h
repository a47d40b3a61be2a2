// RK numbers: BIFF8's 32-bit packing of a number [MS-XLS 2.5.218].
#pragma once

#include <bit>
#include <cstdint>

namespace w2forms::formats::biff {

// An IEEE double's bits: false for an infinity or a NaN (every exponent bit set).
constexpr bool IsFiniteDouble(uint64_t bits) {
  constexpr uint64_t Exponent = 0x7FF0'0000'0000'0000;
  return (bits & Exponent) != Exponent;
}

// False when the RK holds the top of an infinity's or a NaN's bits; a 30-bit integer is
// always finite.
constexpr bool IsFiniteRk(uint32_t rk) {
  return (rk & 0x02) != 0 || IsFiniteDouble(uint64_t{rk & 0xFFFFFFFCu} << 32);
}

// Bit 0 set: the value is a hundredth of what the other bits say. Bit 1 set: bits 2 to 31
// are a signed 30-bit integer; clear: they are the top 30 bits of an IEEE double whose
// other 34 bits are zero.
inline double DecodeRk(uint32_t rk) {
  // An arithmetic shift keeps the integer's sign.
  const double value = (rk & 0x02) ? static_cast<double>(static_cast<int32_t>(rk) >> 2)
                                   : std::bit_cast<double>(uint64_t{rk & 0xFFFFFFFCu} << 32);
  return (rk & 0x01) ? value / 100 : value;
}

}  // namespace w2forms::formats::biff
