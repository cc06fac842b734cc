// A voice parameter's place in a record: a byte offset and a bit group within it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace opalwing {

struct Field {
  std::size_t offset = 0;
  unsigned shift = 0;   // lowest bit of the group
  unsigned width = 8;   // 8 = the whole byte

  constexpr std::uint8_t Mask() const {
    return static_cast<std::uint8_t>((1u << width) - 1u);
  }
  constexpr std::uint8_t Read(const std::uint8_t* base) const {
    return static_cast<std::uint8_t>((base[offset] >> shift) & Mask());
  }
  // Merges value into the bit group and leaves the byte's other bits alone.
  constexpr void Write(std::uint8_t* base, std::uint8_t value) const {
    const auto mask = static_cast<std::uint8_t>(Mask() << shift);
    base[offset] = static_cast<std::uint8_t>((base[offset] & ~mask) |
                                             ((value << shift) & mask));
  }
  // The same field in operator block `block` of a record whose blocks are `stride` bytes.
  constexpr Field InBlock(std::size_t block, std::size_t stride) const {
    return Field{offset + block * stride, shift, width};
  }
};

// A field defined inside Bytes bytes (a record, or one operator block of it): a field
// that would lie outside them, or a bit group that runs past its byte, does not
// compile.
template <std::size_t Bytes>
struct FieldWithin : Field {
  consteval FieldWithin(std::size_t at, unsigned low_bit = 0, unsigned bits = 8)
      : Field{at, low_bit, bits} {
    if (at >= Bytes || bits == 0 || low_bit + bits > 8) throw "field outside its record";
  }
};

}  // namespace opalwing
