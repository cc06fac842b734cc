// A bank made of voices the user chose from 4-operator banks, in the order chosen:
// translated by the same routine, and framed by the same writer, as a Convert's banks,
// so that the voices a Convert puts in a bank give that bank's bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "conversion/translation/translate_voice.h"
#include "sysex/sysex_envelope.h"

namespace opalwing {

enum class BuiltBankKind {
  kDx9Bank,       // 20 voices named by their DX9 numbers, the rest of the bank filler, as a Convert's
  kDx7Cartridge,  // 32 voices under their own names, as the DX7 cartridge a Convert writes
};

// How many voices a bank of the kind holds at most: 20 for the DX9, 32 for the cartridge.
std::size_t MostBuiltBankVoices(BuiltBankKind kind);

struct BuiltBank {
  std::array<std::uint8_t, kBankMessageBytes> message;
  std::string patch_list;  // "01 - NAME\r\n" a voice, as a Convert's patch text lists them
};

// The bank of voices (each a 4-operator bank record) in slots 1 on; slots beyond them
// hold the filler the DX9 banks' slots 21-32 hold. Each voice is reported as a Convert
// reports it. Nothing when there are no voices or more than the kind holds.
std::optional<BuiltBank> BuildChosenBank(std::span<const FourOpBankRecord> voices, BuiltBankKind kind);

}  // namespace opalwing
