// Small dumps made in the tests, so each fixture shows the fault it is about. Free of
// GoogleTest, so that the benchmarks, the fuzz seeds and the scripts make the same.
#pragma once

#include <array>
#include <initializer_list>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sysex/voice_records.h"

namespace opalwing::testing {

using Bytes = std::vector<std::uint8_t>;

// F0 43 channel format count data checksum F7, with a correct count and checksum.
Bytes FrameMessage(std::uint8_t channel, std::uint8_t format, std::span<const std::uint8_t> data);

// Writes a name into a 10-byte field, padded with blanks.
void PutName(std::uint8_t* field, const std::string& name);

// A plausible 4-op single voice record (93 bytes) with the given name.
std::array<std::uint8_t, kFourOpSingleDataBytes> MakeFourOpSingleRecord(const std::string& name);
// A plausible 4-op bank voice record (128 bytes) with the given name.
std::array<std::uint8_t, kFourOpBankVoiceBytes> MakeFourOpBankRecord(const std::string& name);

Bytes MakeSingleVoiceMessage(const std::string& name, std::uint8_t channel = 0);
// Voice v is named "Voice NN" (NN = v + 1, two digits) unless names are given.
Bytes MakeBankMessage(std::uint8_t channel = 0);
// A TX81Z combined voice dump: format 126 with the header text and block, then format 3.
Bytes MakeCombinedDump(std::span<const std::uint8_t, kAdditionalBlockBytes> additional,
                       const std::string& name, std::uint8_t channel = 0);

// A bank whose voice names all begin with prefix ("Voice 01" ... by default), so that
// the voices of two banks in one file can be told apart.
Bytes MakeNamedBankMessage(const std::string& prefix, std::uint8_t channel = 0);

// Bytes joined in order: messages, stray bytes, whatever a file holds.
Bytes Joined(std::initializer_list<Bytes> parts);

// A TX81Z message of format 126 that is no voice: a performance ("LM  8976PE").
Bytes MakeTx81zPerformanceMessage();
// Another maker's message (Roland, 41) of length bytes in all.
Bytes MakeForeignMessage(std::size_t length);

// A Standard MIDI File of the given format, each track's events (each with its delta
// time) followed by the end-of-track meta event. A track length, when given, replaces
// the true one of the first track.
Bytes MakeMidiFile(std::uint16_t format, const std::vector<Bytes>& tracks, std::int64_t first_track_length = -1);
// The events carrying one SysEx message: an F0 event with the first piece bytes of
// its data, then F7 continuation events of at most piece bytes each; delta time 0.
Bytes MidiSysexEvents(std::span<const std::uint8_t> message, std::size_t piece);

// What is wrong with a message as a sysex message: not framed by F0 ... F7, an 8-bit
// byte inside, or data and checksum that do not sum to a multiple of 128; empty when
// nothing is.
std::string SysexMessageProblem(std::span<const std::uint8_t> message);

}  // namespace opalwing::testing
