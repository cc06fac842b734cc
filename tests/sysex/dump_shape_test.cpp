// A format number's shape and a message's byte count, against the figures of the
// instruments' manuals.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sysex/dump_shape.h"

namespace opalwing {
namespace {

struct ShapeCase {
  std::uint8_t format;
  std::size_t data_bytes;
  std::size_t message_bytes;
  std::size_t voices;
  bool four_operator;
};

TEST(DumpShape, EachVoiceFormatHasItsSizeAndVoices) {
  for (const ShapeCase& c : {ShapeCase{0, 155, 163, 1, false}, ShapeCase{3, 93, 101, 1, true},
                             ShapeCase{4, 4096, 4104, 32, true}, ShapeCase{9, 4096, 4104, 32, false}}) {
    SCOPED_TRACE(static_cast<int>(c.format));
    const std::optional<DumpShape> shape = ShapeOfFormat(c.format);
    ASSERT_TRUE(shape.has_value());
    EXPECT_EQ(shape->data_bytes, c.data_bytes);
    EXPECT_EQ(shape->MessageBytes(), c.message_bytes);
    EXPECT_EQ(shape->most_voices, c.voices);
    EXPECT_EQ(shape->FourOperator(), c.four_operator);
    EXPECT_EQ(shape->data_bytes % shape->record_bytes, 0u);
  }
  // The TX81Z's format 126 holds no voice itself; 5 and 127 are no voice dumps.
  for (const int format : {5, 126, 127}) {
    EXPECT_FALSE(ShapeOfFormat(static_cast<std::uint8_t>(format)).has_value()) << format;
  }
}

TEST(DumpShape, TheByteCountIsTwoSevenBitBytesHighFirst) {
  EXPECT_EQ(ReadByteCount(std::vector<std::uint8_t>{0xF0, 0x43, 0x00, 0x09, 0x20, 0x00}), 4096u);
  EXPECT_EQ(ReadByteCount(std::vector<std::uint8_t>{0xF0, 0x43, 0x00, 0x00, 0x01, 0x1B}), 155u);
  EXPECT_EQ(ReadByteCount(std::vector<std::uint8_t>{0xF0, 0x43, 0x00, 0x03, 0x00, 0x5D}), 93u);
  EXPECT_EQ(ReadByteCount(std::vector<std::uint8_t>{0xF0, 0x43, 0x00, 0x03, 0x7F, 0x7F}), 16383u);
}

}  // namespace
}  // namespace opalwing
