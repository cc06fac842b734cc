// Every 4-operator voice of a folder of dumps (the shared corpus) played as its
// original and as its DX9 conversion, and compared as the tests compare them
// (tests/support/sound_comparison.h): prints docs/CONVERSION.md, how far originals and
// conversions lie apart and the voices that differ most, each with what the
// conversion changed in it.
//   opalwing-conversion-distance FOLDER [COUNT] > docs/CONVERSION.md
#include <algorithm>
#include <cmath>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "conversion/translation/sound_translation.h"
#include "conversion/translation/translate_voice.h"
#include "conversion/translation/voice_changes.h"
#include "synthesis/voice_patch.h"
#include "voices/dx7_reading.h"
#include "synthesis/voice_dump.h"
#include "tests/support/sound_comparison.h"
#include "tests/synthesis/signal_measures.h"

namespace {

using namespace opalwing;

constexpr int kNote = 60;
constexpr int kLowNote = 36;
constexpr int kVelocity = 100;
constexpr double kHoldSeconds = 1.0;
constexpr double kReleaseSeconds = 0.6;
constexpr double kRate = 48000;

// How a translation sounds beside its original at one note: the distances of the
// tests, the brightness (the ratio of the third-octave spectra's centroids) and the
// level (dB of the whole steady spectrum).
struct Heard {
  testing::SoundDistance distance;
  double brightness = 1;
  double level_decibels = 0;
};

struct Compared {
  std::string where;   // file and voice number
  std::string name;
  testing::SoundDistance distance;
  std::string changes;
  // The same voice translated by sound, within a DX9's limits and for the DX7 cartridge.
  testing::SoundDistance closest_dx9;
  testing::SoundDistance cartridge;
  // At notes 60 and 36: [translation (0 DX9 tables, 1 closest DX9, 2 cartridge)][note].
  std::array<std::array<Heard, 2>, 3> heard{};
  std::string cartridge_changes;
  double CartridgeTotal() const { return cartridge.envelope_decibels + cartridge.spectrum_decibels; }
  double Total() const { return distance.envelope_decibels + distance.spectrum_decibels; }
};

std::string NameOf(std::span<const std::uint8_t, kVoiceNameBytes> field) {
  std::string name;
  for (std::uint8_t byte : field) name += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?';
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

std::string Joined(const VoiceChanges& changes) {
  std::string text;
  for (const VoiceChange& change : changes) text += (text.empty() ? "" : "; ") + FormatVoiceChange(change);
  return text.empty() ? "nothing listed" : text;
}

std::vector<float> Render(const synthesis::Patch& patch, int note = kNote) {
  return synthesis::testing::RenderNote(patch, note, kVelocity, kHoldSeconds, kReleaseSeconds, kRate);
}

struct SpectrumSummary {
  double centroid_hz = 0;
  double power = 0;
};

SpectrumSummary Summarise(const std::vector<float>& s) {
  const std::vector<double> levels = testing::sound_comparison_detail::BandLevels(s, kRate);
  SpectrumSummary summary;
  double weighted = 0;
  for (std::size_t k = 0; k < levels.size(); ++k) {
    const double power = std::pow(10.0, levels[k] / 10);
    weighted += power * 1000 * std::pow(2.0, (static_cast<double>(k) - 13) / 3.0);
    summary.power += power;
  }
  summary.centroid_hz = summary.power > 0 ? weighted / summary.power : 0;
  return summary;
}

Heard HearBeside(const std::vector<float>& original, const std::vector<float>& result) {
  Heard heard;
  heard.distance = testing::CompareSounds(original, result, kRate);
  const SpectrumSummary a = Summarise(original);
  const SpectrumSummary b = Summarise(result);
  if (a.centroid_hz > 0 && b.centroid_hz > 0) heard.brightness = b.centroid_hz / a.centroid_hz;
  if (a.power > 0 && b.power > 0) heard.level_decibels = 10 * std::log10(b.power / a.power);
  return heard;
}

// The original and the conversion of voice index of a 4-operator dump.
Compared CompareVoice(const synthesis::VoiceDump& dump, std::size_t index, const std::string& file) {
  Compared compared{file + " #" + std::to_string(index + 1), NameOf(synthesis::DumpVoiceName(dump, index)), {}, {}, {}, {}, {}, {}};
  synthesis::Patch converted;
  voices::FourOperatorVoice read;
  if (dump.Bank()) {
    const auto record = dump.data.subspan(index * kFourOpBankVoiceBytes).first<kFourOpBankVoiceBytes>();
    std::array<std::uint8_t, kDx7BankVoiceBytes> dx7{};
    TranslateBankVoice(record, static_cast<std::uint32_t>(index), dx7);
    converted = synthesis::MakeDx7Patch(voices::ReadDx7BankVoice(dx7));
    compared.changes = Joined(DescribeBankVoiceChanges(record));
    read = voices::ReadFourOperatorBankVoice(record);
  } else {
    const auto record = dump.data.first<kFourOpSingleDataBytes>();
    std::optional<AdditionalBlock> additional;
    if (dump.additional.size() == kAdditionalBlockBytes) additional = dump.additional.first<kAdditionalBlockBytes>();
    std::array<std::uint8_t, kDx7SingleDataBytes> dx7{};
    TranslateSingleVoice(record, additional, dx7);
    converted = synthesis::MakeDx7Patch(voices::ReadDx7SingleVoice(dx7));
    compared.changes = Joined(DescribeSingleVoiceChanges(record, additional));
    read = voices::ReadFourOperatorSingleVoice(record, additional);
  }
  const std::vector<float> original = Render(*synthesis::ReadDumpVoice(dump, index));
  compared.distance = testing::CompareSounds(original, Render(converted), kRate);
  compared.closest_dx9 = testing::CompareSounds(
      original, Render(synthesis::MakeDx7Patch(TranslateBySound(read, SoundTarget::kDx9).voice)), kRate);
  const SoundTranslation cartridge = TranslateBySound(read);
  compared.cartridge = testing::CompareSounds(original, Render(synthesis::MakeDx7Patch(cartridge.voice)), kRate);
  const synthesis::Patch results[3] = {converted, synthesis::MakeDx7Patch(TranslateBySound(read, SoundTarget::kDx9).voice),
                                       synthesis::MakeDx7Patch(cartridge.voice)};
  const synthesis::Patch source = *synthesis::ReadDumpVoice(dump, index);
  for (std::size_t n = 0; n < 2; ++n) {
    const int note = n == 0 ? kNote : kLowNote;
    const std::vector<float> played = Render(source, note);
    for (std::size_t r = 0; r < 3; ++r) compared.heard[r][n] = HearBeside(played, Render(results[r], note));
  }
  compared.cartridge_changes = Joined(cartridge.changes);
  return compared;
}

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

// Every 4-operator voice of the dumps under folder, each once (a voice that several
// files hold counts once, by its bytes), beside its conversions.
std::vector<Compared> CompareFolder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    if (entry.is_regular_file() && extension == ".syx") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<Compared> voices;
  std::set<std::string> seen;   // a voice that several files hold counts once, by its bytes
  for (const std::filesystem::path& path : files) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const synthesis::VoiceDump dump = synthesis::FindDumpVoices(bytes);
    if (!dump.FourOperator()) continue;
    const std::size_t record_bytes = dump.Bank() ? kFourOpBankVoiceBytes : kFourOpSingleDataBytes;
    for (std::size_t i = 0; i < dump.VoiceCount(); ++i) {
      const auto record = dump.data.subspan(i * record_bytes, record_bytes);
      std::string key(record.begin(), record.end());
      key.append(dump.additional.begin(), dump.additional.end());
      if (!seen.insert(key).second) continue;
      voices.push_back(CompareVoice(dump, i, std::filesystem::relative(path, folder).string()));
    }
  }
  return voices;
}

// The voices' distances, of which the report gives medians and percentiles.
struct Spread {
  std::vector<double> envelopes;
  std::vector<double> spectra;
  std::array<std::vector<double>, 4> by_sound;   // closest DX9 and cartridge: envelope, spectrum
  std::size_t within = 0;
};

Spread SpreadOf(const std::vector<Compared>& voices) {
  Spread spread;
  auto& [envelopes, spectra, by_sound, within] = spread;
  for (const Compared& voice : voices) {
    envelopes.push_back(voice.distance.envelope_decibels);
    spectra.push_back(voice.distance.spectrum_decibels);
    by_sound[0].push_back(voice.closest_dx9.envelope_decibels);
    by_sound[1].push_back(voice.closest_dx9.spectrum_decibels);
    by_sound[2].push_back(voice.cartridge.envelope_decibels);
    by_sound[3].push_back(voice.cartridge.spectrum_decibels);
    within += voice.distance.envelope_decibels < testing::kMadeVoiceMostDistance.envelope_decibels &&
              voice.distance.spectrum_decibels < testing::kMadeVoiceMostDistance.spectrum_decibels;
  }
  return spread;
}

// The DX9 tables' distances and the voices that differ most, voices sorted by them.
void PrintDx9Tables(const std::vector<Compared>& voices, const Spread& spread, std::size_t shown) {
  const auto& [envelopes, spectra, by_sound, within] = spread;
  std::printf("# Originals beside their conversions\n\n");
  std::printf("Written by `opalwing-conversion-distance` (bench/, preset `bench`) over every 4-operator\n"
              "voice of the shared corpus, each voice once. Each voice is played at middle C, velocity %d,\n"
              "held %.1f s and released for %.1f s, as its original (by its own instruments' laws) and as\n"
              "the DX9 voice the conversion writes, and the two are compared as\n"
              "`tests/conversion/conversion_fidelity_test.cpp` compares made voices: the mean difference\n"
              "of their loudness in 10 ms frames, and of their third-octave band levels over the\n"
              "steady note (both counted where within 40 dB of the loudest).\n\n",
              kVelocity, kHoldSeconds, kReleaseSeconds);
  std::printf("%zu voices: loudness apart by %.1f dB at the median (%.1f dB at the 90th percentile),\n"
              "spectrum by %.1f dB (%.1f dB); %zu of them within the made-voice test's limits (%.1f and\n"
              "%.1f dB).\n\n",
              voices.size(), Percentile(envelopes, 0.5), Percentile(envelopes, 0.9), Percentile(spectra, 0.5),
              Percentile(spectra, 0.9), within, testing::kMadeVoiceMostDistance.envelope_decibels,
              testing::kMadeVoiceMostDistance.spectrum_decibels);
  std::printf("Where they part: first, two differences of the families that DX9 data cannot\n"
              "carry, which the conversion leaves as they are. The 4-operator chips' modulators and\n"
              "feedback reach twice as far as the DX7's at the same setting, so a converted voice\n"
              "is duller (the spectrum column); and the TX81Z's firmware lowers the carriers of\n"
              "algorithms 5 to 8 by 6 to 12 dB, so those voices are that much louder converted\n"
              "(the loudness column). Then the envelope: the conversion maps each rate and level\n"
              "onto the DX7's scales through fixed tables, and at middle C a converted decay of\n"
              "rate 1 to 10 falls up to 2.2 times faster than the chips' table has it, of rate 11\n"
              "to 30 1.05 to 1.3 times slower. A modulator whose output level the table moves, or\n"
              "whose envelope falls at another speed, changes the tone too, as do the TX81Z's\n"
              "waveforms and fixed frequencies, which a DX9 cannot make. Made voices that use only\n"
              "what a DX9 holds, heard with the two differences of the families taken out, stay\n"
              "within the made-voice test's limits.\n\n");
  std::printf("The %zu voices that differ most, with what the conversion changed in them\n"
              "(`opalwing-cli --changes` lists the same):\n\n",
              std::min(shown, voices.size()));
  std::printf("| voice | name | loudness (dB) | spectrum (dB) | what the conversion changed |\n");
  std::printf("|---|---|---|---|---|\n");
  for (std::size_t i = 0; i < voices.size() && i < shown; ++i) {
    const Compared& voice = voices[i];
    std::printf("| %s | %s | %.1f | %.1f | %s |\n", voice.where.c_str(), voice.name.c_str(),
                voice.distance.envelope_decibels, voice.distance.spectrum_decibels, voice.changes.c_str());
  }
}

void PrintBySound(const Spread& spread) {
  const auto& [envelopes, spectra, by_sound, within] = spread;
  std::printf("\n## The translation by sound\n\n"
              "The same voices translated by sound (`--closest-dx9` within a DX9's limits, and the DX7\n"
              "cartridge of `--dx7-cartridge`), played and compared in the same way, median (90th\n"
              "percentile), in dB:\n\n");
  std::printf("| translation | loudness | spectrum |\n|---|---|---|\n");
  std::printf("| DX9 tables (the default) | %.1f (%.1f) | %.1f (%.1f) |\n", Percentile(envelopes, 0.5),
              Percentile(envelopes, 0.9), Percentile(spectra, 0.5), Percentile(spectra, 0.9));
  std::printf("| `--closest-dx9` | %.1f (%.1f) | %.1f (%.1f) |\n", Percentile(by_sound[0], 0.5),
              Percentile(by_sound[0], 0.9), Percentile(by_sound[1], 0.5), Percentile(by_sound[1], 0.9));
  std::printf("| DX7 cartridge | %.1f (%.1f) | %.1f (%.1f) |\n\n", Percentile(by_sound[2], 0.5),
              Percentile(by_sound[2], 0.9), Percentile(by_sound[3], 0.5), Percentile(by_sound[3], 0.9));
  std::printf("Where the cartridge still parts from the original, its change lists say why: a\n"
              "TX81Z wave W2-W8 that a DX7 operator can only make as a sine (its missing harmonics\n"
              "named); a modulator or feedback that would need more than the DX7's top level to move\n"
              "its carrier as far as the chips do (\"modulation 6.0 dB short\", \"feedback 6.0 dB\n"
              "short\"); rate scaling deeper than the DX7's, whose times can only be met in the\n"
              "middle of the keyboard (\"release time x0.73 at worst\"); a fixed frequency above the\n"
              "DX7's 9772 Hz. A voice with nothing listed parts by the small steps of both scales\n"
              "added up over its four operators.\n\n");
}

// At notes 60 and 36, brightness and level too.
void PrintByNote(const std::vector<Compared>& voices) {
  std::printf("At notes 60 and 36, with brightness (the result's spectral centroid over the\n"
              "original's) and level (the result's steady level less the original's), medians; the\n"
              "targets are loudness 1.0 dB, spectrum 3.5 dB, brightness 0.85-1.15 and level within\n"
              "1.5 dB for the cartridge, 1.5 dB, 5 dB and 2 dB for `--closest-dx9`:\n\n");
  std::printf("| translation | note | loudness (dB) | spectrum (dB) | brightness | level (dB) |\n");
  std::printf("|---|---|---|---|---|---|\n");
  static constexpr const char* kTranslations[3] = {"DX9 tables", "`--closest-dx9`", "DX7 cartridge"};
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t n = 0; n < 2; ++n) {
      std::vector<double> measures[4];
      for (const Compared& voice : voices) {
        const Heard& h = voice.heard[r][n];
        measures[0].push_back(h.distance.envelope_decibels);
        measures[1].push_back(h.distance.spectrum_decibels);
        measures[2].push_back(h.brightness);
        measures[3].push_back(h.level_decibels);
      }
      std::printf("| %s | %d | %.2f | %.2f | %.2f | %+.2f |\n", kTranslations[r], n == 0 ? kNote : kLowNote,
                  Percentile(measures[0], 0.5), Percentile(measures[1], 0.5), Percentile(measures[2], 0.5),
                  Percentile(measures[3], 0.5));
    }
  }
  std::printf("\n");
}

// The cartridge voices that differ most, voices sorted by their cartridge distances.
void PrintCartridgeWorst(const std::vector<Compared>& voices, std::size_t shown) {
  std::printf("The %zu cartridge voices that differ most, with what the translation could not keep\n"
              "(`opalwing-cli --dx7-cartridge --changes` lists the same):\n\n",
              std::min(shown, voices.size()));
  std::printf("| voice | name | loudness (dB) | spectrum (dB) | what the cartridge could not keep |\n");
  std::printf("|---|---|---|---|---|\n");
  for (std::size_t i = 0; i < voices.size() && i < shown; ++i) {
    const Compared& voice = voices[i];
    std::printf("| %s | %s | %.1f | %.1f | %s |\n", voice.where.c_str(), voice.name.c_str(),
                voice.cartridge.envelope_decibels, voice.cartridge.spectrum_decibels, voice.cartridge_changes.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER [COUNT]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::size_t shown = argc > 2 ? std::stoul(argv[2]) : 15;
  std::vector<Compared> voices = CompareFolder(folder);
  const Spread spread = SpreadOf(voices);
  std::sort(voices.begin(), voices.end(), [](const Compared& a, const Compared& b) { return a.Total() > b.Total(); });
  PrintDx9Tables(voices, spread, shown);
  PrintBySound(spread);
  PrintByNote(voices);
  std::sort(voices.begin(), voices.end(),
            [](const Compared& a, const Compared& b) { return a.CartridgeTotal() > b.CartridgeTotal(); });
  PrintCartridgeWorst(voices, shown);
  return 0;
}
