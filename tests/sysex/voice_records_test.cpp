#include "sysex/voice_records.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <span>
#include <stdexcept>

#include "tests/support/case_names.h"

namespace opalwing {
namespace {

template <typename FieldType, std::size_t Extent>
concept ReadsSpanOf = requires(FieldType field, std::span<const std::uint8_t, Extent> bytes) {
  field.Read(bytes);
};
template <typename FieldType, std::size_t Extent>
concept WritesSpanOf = requires(FieldType field, std::span<std::uint8_t, Extent> bytes) {
  field.Write(bytes, std::uint8_t{0});
};
// The forms a field must refuse whatever its size: a bare pointer, a span whose size is
// only known at run time, and writing through a read-only span.
template <typename FieldType, std::size_t Extent>
concept TakesAnUnsizedOrReadOnlyRecord =
    requires(FieldType field, const std::uint8_t* bytes) { field.Read(bytes); } ||
    requires(FieldType field, std::span<const std::uint8_t> bytes) { field.Read(bytes); } ||
    requires(FieldType field, std::span<const std::uint8_t, Extent> bytes) {
      field.Write(bytes, std::uint8_t{0});
    };
template <typename Layout, std::size_t Extent>
concept HasOperatorBlocksIn = requires(std::span<const std::uint8_t, Extent> record) {
  OperatorBlock<Layout>(record, 0);
};

// A field of Layout is applied to Layout's record, or to one of its operator blocks,
// and to nothing else; Other is a layout whose record has another size.
template <typename Layout, typename Other>
consteval bool FieldsTakeOnlyTheirOwnExtent() {
  using RecordField = typename Layout::RecordField;
  using OperatorField = typename Layout::OperatorField;
  constexpr std::size_t kRecord = Layout::kRecordBytes;
  constexpr std::size_t kBlock = Layout::kOperatorStride;
  static_assert(kRecord != Other::kRecordBytes && kBlock != Other::kOperatorStride);
  return ReadsSpanOf<RecordField, kRecord> && WritesSpanOf<RecordField, kRecord> &&
         !ReadsSpanOf<RecordField, Other::kRecordBytes> &&
         !WritesSpanOf<RecordField, Other::kRecordBytes> &&
         !ReadsSpanOf<RecordField, kBlock> &&
         ReadsSpanOf<OperatorField, kBlock> && WritesSpanOf<OperatorField, kBlock> &&
         !ReadsSpanOf<OperatorField, kRecord> && !WritesSpanOf<OperatorField, kRecord> &&
         !ReadsSpanOf<OperatorField, Other::kOperatorStride> &&
         !TakesAnUnsizedOrReadOnlyRecord<RecordField, kRecord> &&
         !TakesAnUnsizedOrReadOnlyRecord<OperatorField, kBlock> &&
         HasOperatorBlocksIn<Layout, kRecord> && !HasOperatorBlocksIn<Layout, Other::kRecordBytes>;
}

// The 4-op and the DX7 bank voice are both 128 bytes, so the size cannot keep their
// fields apart; every other pair differs.
static_assert(FieldsTakeOnlyTheirOwnExtent<FourOpSingleLayout, FourOpBankLayout>());
static_assert(FieldsTakeOnlyTheirOwnExtent<FourOpBankLayout, Dx7SingleLayout>());
static_assert(FieldsTakeOnlyTheirOwnExtent<Dx7SingleLayout, Dx7BankLayout>());
static_assert(FieldsTakeOnlyTheirOwnExtent<Dx7BankLayout, FourOpSingleLayout>());
static_assert(ReadsSpanOf<decltype(additional_block::kFineFrequencies[0]), kAdditionalBlockBytes>);
static_assert(!ReadsSpanOf<decltype(additional_block::kFineFrequencies[0]), kFourOpSingleDataBytes>);

// The fields and blocks picked by an index at run time: the last index is taken, the
// next one refused before anything is read or written.
struct IndexCase {
  const char* what;
  std::function<void(std::size_t)> pick;
  std::size_t count;
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.what; }

class RuntimeIndexTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(RuntimeIndexTest, TakesTheLastIndexAndRefusesTheNext) {
  const IndexCase& c = GetParam();
  EXPECT_NO_THROW(c.pick(c.count - 1)) << c.what;
  EXPECT_THROW(c.pick(c.count), std::out_of_range) << c.what;
}

template <std::size_t Bytes>
using Record = std::array<std::uint8_t, Bytes>;

INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeIndexTest,
    ::testing::Values(
        IndexCase{"DX7 EG rates",
                  [](std::size_t n) {
                    Record<kDx7SingleDataBytes> record{};
                    const auto block = OperatorBlock<Dx7SingleLayout>(std::span(record), 0);
                    Dx7SingleLayout::kEgRates[n].Write(block, 1);
                  },
                  4},
        IndexCase{"DX7 EG levels",
                  [](std::size_t n) {
                    Record<kDx7BankVoiceBytes> record{};
                    const auto block = OperatorBlock<Dx7BankLayout>(std::span(record), 5);
                    Dx7BankLayout::kEgLevels[n].Read(block);
                  },
                  4},
        IndexCase{"DX7 pitch EG levels",
                  [](std::size_t n) {
                    Record<kDx7BankVoiceBytes> record{};
                    Dx7BankLayout::kPitchEgLevels[n].Write(record, 1);
                  },
                  4},
        IndexCase{"4-op bank fine frequencies",
                  [](std::size_t n) {
                    const Record<kFourOpBankVoiceBytes> record{};
                    FourOpBankLayout::kFineFrequencies[n].Read(record);
                  },
                  4},
        IndexCase{"additional block fine frequencies",
                  [](std::size_t n) {
                    const Record<kAdditionalBlockBytes> block{};
                    additional_block::kFineFrequencies[n].Read(block);
                  },
                  4},
        IndexCase{"4-op operator blocks",
                  [](std::size_t n) {
                    Record<kFourOpSingleDataBytes> record{};
                    OperatorBlock<FourOpSingleLayout>(std::span(record), n);
                  },
                  4},
        IndexCase{"DX7 operator blocks",
                  [](std::size_t n) {
                    Record<kDx7BankVoiceBytes> record{};
                    OperatorBlock<Dx7BankLayout>(std::span(record), n);
                  },
                  6}),
    testing::NameFromWhat());

}  // namespace
}  // namespace opalwing
