// The core's hot routines, each on dumps the tests' builders make. Messages go to a
// pane that discards them, so the figures are the core's own work.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "conversion/conversion_run.h"
#include "conversion/translation/convert_frequency.h"
#include "conversion/translation/sound_translation.h"
#include "conversion/translation/translate_voice.h"
#include "conversion/voice_conversions.h"
#include "platform/platform.h"
#include "reporting/output_pane.h"
#include "reporting/voice_listing.h"
#include "tests/support/sysex_builders.h"

namespace opalwing {
namespace {

namespace builders = testing;

class DiscardingPane final : public OutputPane {
 public:
  int LineCount() const override { return 1; }
  void Clear() override {}
  void InsertAtCaret(std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
};

// Installs the discarding pane for one benchmark.
class ScopedDiscardingPane {
 public:
  ScopedDiscardingPane() { InstallOutputPane(&pane_); }
  ~ScopedDiscardingPane() { InstallOutputPane(nullptr); }

 private:
  DiscardingPane pane_;
};

void BM_ConvertFrequencyAllSettings(benchmark::State& state) {
  for (auto _ : state) {
    for (std::uint8_t number = 0; number < 64; ++number) {
      for (std::uint8_t fine = 0; fine < 16; ++fine) {
        benchmark::DoNotOptimize(ConvertFrequency(number, fine));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 64 * 16);
}
BENCHMARK(BM_ConvertFrequencyAllSettings);

void BM_TranslateSingleVoice(benchmark::State& state) {
  const auto source = builders::MakeFourOpSingleRecord("BRASS 1");
  std::array<std::uint8_t, kAdditionalBlockBytes> additional{};
  additional.fill(3);
  std::array<std::uint8_t, kDx7SingleDataBytes> target{};
  const bool with_block = state.range(0) != 0;
  for (auto _ : state) {
    TranslateSingleVoice(source, with_block ? std::optional<AdditionalBlock>(additional)
                                            : std::nullopt,
                         target);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TranslateSingleVoice)->ArgName("additional_block")->Arg(0)->Arg(1);

void BM_TranslateBankVoice(benchmark::State& state) {
  const auto source = builders::MakeFourOpBankRecord("STRINGS 2");
  std::array<std::uint8_t, kDx7BankVoiceBytes> target{};
  for (auto _ : state) {
    TranslateBankVoice(source, 7, target);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TranslateBankVoice);

// A whole bank's 32 voices translated by sound, for the cartridge and for the DX9: the
// goal is under a millisecond a bank.
void BM_TranslateBankBySound(benchmark::State& state) {
  const auto message = builders::MakeBankMessage();
  std::array<std::uint8_t, kDx7BankVoiceBytes> target{};
  const bool dx9 = state.range(0) != 0;
  for (auto _ : state) {
    for (std::size_t v = 0; v < kBankVoices; ++v) {
      const std::span<const std::uint8_t, kFourOpBankVoiceBytes> voice(message.data() + kSysexHeaderBytes + v * kFourOpBankVoiceBytes,
                                                                    kFourOpBankVoiceBytes);
      if (dx9) {
        TranslateBankVoiceForDx9(voice, static_cast<unsigned>(v + 1), target);
      } else {
        TranslateBankVoiceBySound(voice, target);
      }
      benchmark::DoNotOptimize(target.data());
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TranslateBankBySound)->ArgName("dx9")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole bank conversion, both output banks with their four files. The files go to
// a memory-backed folder (/dev/shm where there is one) so the disk stays out of it.
void BM_ConvertBank(benchmark::State& state) {
  ScopedDiscardingPane pane;
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path folder =
      (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
      ("opalwing-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const builders::Bytes bank = builders::MakeBankMessage();
  {
    std::ofstream out(folder / "Factory.syx", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bank.data()), static_cast<std::streamsize>(bank.size()));
  }
  const std::optional<platform::InputFile> input = platform::OpenInputFile(folder / "Factory.syx");
  const auto output = std::make_unique<std::array<std::uint8_t, kOutputBufferBytes>>();
  const ConversionOptions options;
  for (auto _ : state) {
    WrittenFiles written;
    VoiceChangeLists voice_changes;
    benchmark::DoNotOptimize(ConvertBank(*input, std::span<const std::uint8_t, kBankMessageBytes>(
                                                     bank.data(), kBankMessageBytes),
                                         RunOutputs{OutputBuffer(*output), written, options, voice_changes}));
  }
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ConvertBank);

void BM_ListBankVoice(benchmark::State& state) {
  ScopedDiscardingPane pane;
  std::array<std::uint8_t, kDx7BankVoiceBytes> record{};
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(i * 5 % 100);
  for (auto _ : state) ListBankVoice(record, 4);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ListBankVoice);

void BM_ListSingleVoice(benchmark::State& state) {
  ScopedDiscardingPane pane;
  builders::Bytes data(kDx7SingleDataBytes);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 3 % 100);
  const builders::Bytes message = builders::FrameMessage(0, 0, data);
  for (auto _ : state) {
    ListSingleVoice(std::span<const std::uint8_t, kDx7SingleMessageBytes>(message.data(),
                                                                          kDx7SingleMessageBytes));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ListSingleVoice);

}  // namespace
}  // namespace opalwing

BENCHMARK_MAIN();
