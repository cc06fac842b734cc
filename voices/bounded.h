// A voice field that is always within its range: whatever is stored in it is taken as
// the nearest value in range at that moment, so the engine can shift by it and index
// with it without checking again. Reading it gives a plain int.
#pragma once

#include <algorithm>
#include <cstdint>

namespace opalwing::voices {

template <int kLowest, int kHighest>
class Bounded {
  static_assert(kLowest <= kHighest);

 public:
  static constexpr int kMin = kLowest;
  static constexpr int kMax = kHighest;

  constexpr Bounded() = default;
  // Implicit, so that a voice reads like plain numbers: `op.output_level = 99`.
  constexpr Bounded(int value) : value_(std::clamp(value, kLowest, kHighest)) {}  // NOLINT
  constexpr operator int() const { return value_; }  // NOLINT

 private:
  int value_ = kLowest;
};

// The same for an enumeration numbered 0 to kLast: a number past kLast (a cast from a
// byte of the voice data) is taken as kLast.
template <typename Enum, Enum kLast>
class BoundedEnum {
 public:
  constexpr BoundedEnum(Enum value)  // NOLINT: implicit, as Bounded
      : value_(static_cast<int>(value) <= static_cast<int>(kLast) ? value : kLast) {}
  constexpr operator Enum() const { return value_; }  // NOLINT

 private:
  Enum value_;
};

// A parameter as its record holds it and as its instrument takes it. What the
// instrument takes is limited where the voice is read, and is what reading it gives;
// the byte the record held stays beside it, because the DX9 translation copies
// some values whatever they are and the change lists quote what the dump said.
template <int kLowest, int kHighest>
class Parameter {
  static_assert(0 <= kLowest && kLowest <= kHighest && kHighest <= 255);

 public:
  static constexpr int kMin = kLowest;
  static constexpr int kMax = kHighest;

  constexpr Parameter() = default;
  // From a record (the field's bits, taken as the nearest value in range), or set by
  // hand; a value set by hand is stored as its low eight bits.
  constexpr Parameter(int value)  // NOLINT: implicit, as Bounded
      : stored_(static_cast<std::uint8_t>(value)), value_(Limit(value)) {}
  // From a record whose instrument reads only the low bits of the field (kHighest
  // is all ones), as it does for some whole bytes.
  static constexpr Parameter ReadLowBits(std::uint8_t stored) {
    static_assert(kLowest == 0 && (kHighest & (kHighest + 1)) == 0);
    return Parameter(stored, static_cast<std::uint8_t>(stored & kHighest));
  }

  constexpr operator int() const { return value_; }  // NOLINT
  template <int kOtherLowest, int kOtherHighest>
  constexpr operator Bounded<kOtherLowest, kOtherHighest>() const {  // NOLINT
    return Bounded<kOtherLowest, kOtherHighest>(value_);
  }
  // The field's bits as the record held them.
  constexpr std::uint8_t Stored() const { return stored_; }

 private:
  constexpr Parameter(std::uint8_t stored, std::uint8_t taken) : stored_(stored), value_(taken) {}
  static constexpr std::uint8_t Limit(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, kLowest, kHighest));
  }

  std::uint8_t stored_ = static_cast<std::uint8_t>(kLowest);
  std::uint8_t value_ = static_cast<std::uint8_t>(kLowest);   // kLowest to kHighest
};

}  // namespace opalwing::voices
