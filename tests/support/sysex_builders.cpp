#include "tests/support/sysex_builders.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace opalwing::testing {

Bytes FrameMessage(std::uint8_t channel, std::uint8_t format, std::span<const std::uint8_t> data) {
  Bytes message{0xF0, 0x43, channel, format, static_cast<std::uint8_t>(data.size() >> 7),
                static_cast<std::uint8_t>(data.size() & 0x7F)};
  unsigned sum = 0;
  for (std::uint8_t byte : data) {
    message.push_back(byte);
    sum += byte;
  }
  message.push_back(static_cast<std::uint8_t>((128 - sum % 128) % 128));
  message.push_back(0xF7);
  return message;
}

void PutName(std::uint8_t* field, const std::string& name) {
  std::fill_n(field, kVoiceNameBytes, std::uint8_t{' '});
  std::copy_n(name.begin(), std::min(name.size(), kVoiceNameBytes), field);
}

std::array<std::uint8_t, kFourOpSingleDataBytes> MakeFourOpSingleRecord(const std::string& name) {
  std::array<std::uint8_t, kFourOpSingleDataBytes> record{};
  for (std::size_t op = 0; op < 4; ++op) {
    std::uint8_t* block = record.data() + 13 * op;
    const std::uint8_t values[13] = {31, 20, 0, 7, 12, 10, 1, 0, 0, 3, 90, 4, 3};
    std::copy(std::begin(values), std::end(values), block);
  }
  record[52] = 4;   // algorithm 5
  record[53] = 3;   // feedback
  record[54] = 35;  // LFO speed
  record[62] = 24;  // transpose: none
  PutName(record.data() + 77, name);
  return record;
}

std::array<std::uint8_t, kFourOpBankVoiceBytes> MakeFourOpBankRecord(const std::string& name) {
  std::array<std::uint8_t, kFourOpBankVoiceBytes> record{};
  for (std::size_t op = 0; op < 4; ++op) {
    std::uint8_t* block = record.data() + 10 * op;
    const std::uint8_t values[10] = {31, 20, 0, 7, 12, 10, 0, 90, 4, 0x0B};
    std::copy(std::begin(values), std::end(values), block);
  }
  record[40] = 0x1C;  // feedback 3, algorithm 5
  record[41] = 35;
  record[46] = 24;
  PutName(record.data() + 57, name);
  return record;
}

Bytes MakeSingleVoiceMessage(const std::string& name, std::uint8_t channel) {
  const auto record = MakeFourOpSingleRecord(name);
  return FrameMessage(channel, 3, record);
}

Bytes MakeBankMessage(std::uint8_t channel) {
  Bytes data;
  for (int v = 0; v < 32; ++v) {
    char name[16];
    std::snprintf(name, sizeof name, "Voice %02d", v + 1);
    const auto record = MakeFourOpBankRecord(name);
    data.insert(data.end(), record.begin(), record.end());
  }
  return FrameMessage(channel, 4, data);
}

Bytes MakeCombinedDump(std::span<const std::uint8_t, kAdditionalBlockBytes> additional,
                       const std::string& name, std::uint8_t channel) {
  Bytes first_data{'L', 'M', ' ', ' ', '8', '9', '7', '6', 'A', 'E'};
  first_data.insert(first_data.end(), additional.begin(), additional.end());
  Bytes dump = FrameMessage(channel, 0x7E, first_data);
  const Bytes inner = MakeSingleVoiceMessage(name, channel);
  dump.insert(dump.end(), inner.begin(), inner.end());
  return dump;
}

std::string SysexMessageProblem(std::span<const std::uint8_t> message) {
  if (message.size() < 8 || message.front() != 0xF0 || message.back() != 0xF7) {
    return "not framed by F0 ... F7";
  }
  unsigned sum = 0;
  for (std::size_t i = 1; i + 1 < message.size(); ++i) {
    if (message[i] > 0x7F) return "byte " + std::to_string(i) + " is 8-bit";
    if (i >= 6) sum += message[i];
  }
  if (sum % 128 != 0) return "checksum does not balance";
  return "";
}

}  // namespace opalwing::testing
