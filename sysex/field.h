// A voice parameter's place in a record: a byte offset and a bit group within it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace opalwing {

struct Field {
  std::size_t offset = 0;
  unsigned shift = 0;   // lowest bit of the group
  unsigned width = 8;   // 8 = the whole byte

  constexpr std::uint8_t Mask() const {
    return static_cast<std::uint8_t>((1u << width) - 1u);
  }
};

template <std::size_t Bytes, std::size_t Count>
class FieldSeries;

// An index past what it picks from is a programming error. Out of line and cold, so
// that the check on a hot path is a compare and a branch: a throw written in place
// grew the operator loops enough that the compiler stopped inlining into them. In a
// constant expression the call does not compile.
[[noreturn, gnu::cold, gnu::noinline]] inline void RefuseIndex(const char* what) {
  throw std::out_of_range(what);
}

// A field defined inside Bytes bytes (a record, or one operator block of it): a field
// that would lie outside them, or a bit group that runs past its byte, does not
// compile. It reads and writes spans of exactly Bytes bytes and nothing else, so
// applying it to a record of another size, or an operator field to a whole record,
// does not compile either, and its offset needs no check at run time.
template <std::size_t Bytes>
struct FieldWithin : Field {
  consteval FieldWithin(std::size_t at, unsigned low_bit = 0, unsigned bits = 8)
      : Field{at, low_bit, bits} {
    if (at >= Bytes || bits == 0 || low_bit + bits > 8) throw "field outside its record";
  }

  constexpr std::uint8_t Read(std::span<const std::uint8_t, Bytes> record) const {
    return static_cast<std::uint8_t>((record[offset] >> shift) & Mask());
  }
  // Merges value into the bit group and leaves the byte's other bits alone.
  constexpr void Write(std::span<std::uint8_t, Bytes> record, std::uint8_t value) const {
    const auto mask = static_cast<std::uint8_t>(Mask() << shift);
    record[offset] = static_cast<std::uint8_t>((record[offset] & ~mask) |
                                               ((value << shift) & mask));
  }

 private:
  // The one way to make a field at run time: a member of a series checked as a whole.
  template <std::size_t, std::size_t>
  friend class FieldSeries;
  constexpr FieldWithin(const Field& checked, std::size_t advance)
      : Field{checked.offset + advance, checked.shift, checked.width} {}
};

// Count fields of one shape, step bytes apart (EG rates 1-4, the fine frequencies of
// OP4 ... OP1), of which the code picks one by an index at run time. The first member
// is checked as any field is and the last must lie inside Bytes too, so every member
// does; an index past the series throws std::out_of_range. Built from the first member
// rather than kept as a table, so that a picked field keeps a constant bit group in
// the hot loops.
template <std::size_t Bytes, std::size_t Count>
class FieldSeries {
  static_assert(Count > 0);

 public:
  consteval FieldSeries(std::size_t first, std::size_t step, unsigned low_bit = 0,
                        unsigned bits = 8)
      : first_(first, low_bit, bits), step_(step) {
    if (first + (Count - 1) * step >= Bytes) throw "field series outside its record";
  }

  constexpr FieldWithin<Bytes> operator[](std::size_t n) const {
    if (n >= Count) RefuseIndex("field series index");
    return FieldWithin<Bytes>(first_, n * step_);
  }

 private:
  FieldWithin<Bytes> first_;
  std::size_t step_;
};

}  // namespace opalwing
