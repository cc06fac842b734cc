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

Bytes MakeNamedBankMessage(const std::string& prefix, std::uint8_t channel) {
  Bytes data;
  for (int v = 0; v < 32; ++v) {
    char name[16];
    std::snprintf(name, sizeof name, "%.7s%02d", prefix.c_str(), v + 1);
    const auto record = MakeFourOpBankRecord(name);
    data.insert(data.end(), record.begin(), record.end());
  }
  return FrameMessage(channel, 4, data);
}

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

Bytes MakeTx81zPerformanceMessage() {
  Bytes data{'L', 'M', ' ', ' ', '8', '9', '7', '6', 'P', 'E'};
  data.resize(data.size() + 110, 0x05);
  return FrameMessage(0, 0x7E, data);
}

Bytes MakeForeignMessage(std::size_t length) {
  Bytes message{0xF0, 0x41, 0x10, 0x16, 0x12};
  while (message.size() + 1 < length) message.push_back(static_cast<std::uint8_t>(message.size() % 128));
  message.push_back(0xF7);
  return message;
}

namespace {

void PutQuantity(Bytes& out, std::size_t value) {
  Bytes groups{static_cast<std::uint8_t>(value & 0x7F)};
  while (value >>= 7) groups.insert(groups.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
  out.insert(out.end(), groups.begin(), groups.end());
}

void PutBigEndian(Bytes& out, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

Bytes MakeMidiFile(std::uint16_t format, const std::vector<Bytes>& tracks, std::int64_t first_track_length) {
  Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6};
  PutBigEndian(file, format, 2);
  PutBigEndian(file, tracks.size(), 2);
  PutBigEndian(file, 480, 2);   // ticks a quarter note
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    Bytes track = tracks[t];
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    const bool replaced = t == 0 && first_track_length >= 0;
    PutBigEndian(file, replaced ? static_cast<std::uint64_t>(first_track_length) : track.size(), 4);
    file.insert(file.end(), track.begin(), track.end());
  }
  return file;
}

Bytes MidiSysexEvents(std::span<const std::uint8_t> message, std::size_t piece) {
  Bytes events;
  for (std::size_t at = 1; at < message.size(); at += piece) {
    const std::size_t length = std::min(piece, message.size() - at);
    events.push_back(0x00);
    events.push_back(at == 1 ? 0xF0 : 0xF7);
    PutQuantity(events, length);
    events.insert(events.end(), message.begin() + static_cast<std::ptrdiff_t>(at),
                  message.begin() + static_cast<std::ptrdiff_t>(at + length));
  }
  return events;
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
