// The FM engine's speed, in multiples of real time: a voice of six operators (every
// operator sounding, feedback and the LFO on), and a TX81Z voice (every operator on a
// waveform of its own), one note and sixteen at once, at 48 kHz. The goal: one note at
// least 200 times real time natively.
#include <benchmark/benchmark.h>

#include <vector>

#include "synthesis/voice_patch.h"
#include "voices/dx7_reading.h"
#include "voices/four_operator_reading.h"
#include "synthesis/synthesizer.h"
#include "tests/support/dx7_voice_builders.h"
#include "tests/support/sysex_builders.h"

namespace opalwing::synthesis {
namespace {

constexpr double kRate = 48000;
constexpr std::size_t kSecondOfSamples = 48000;

Patch BenchmarkVoice() {
  const auto record = testing::MakeDx7SingleRecord("BENCH");
  Patch patch = MakeDx7Patch(voices::ReadDx7SingleVoice(record));
  // Held notes that never fall silent, so that every second costs the same.
  for (OperatorPatch& op : patch.operators) op.envelope.levels = {99, 95, 90, 0};
  return patch;
}

Patch FourOperatorBenchmarkVoice() {
  Patch patch = MakeFourOperatorPatch(voices::ReadFourOperatorBankVoice(testing::MakeFourOpBankRecord("BENCH")));
  for (std::size_t k = 0; k < 4; ++k) {
    voices::FourOperatorOperator& op = patch.four_operator.operators[k];
    op.waveform = static_cast<Waveform>(2 * k + 1);   // W2, W4, W6, W8: the sharper shapes cost most
    op.decay1_level = 15;                             // held at full level: decay 1 ends at once
    op.decay2_rate = 0;                               // and decay 2 holds
    op.output_level = 90;
  }
  return patch;
}

template <Patch (*MakeVoice)()>
void RenderNotes(benchmark::State& state) {
  const int notes = static_cast<int>(state.range(0));
  Synthesizer synth = *Synthesizer::Create(kRate);
  synth.SetPatch(MakeVoice());
  for (int n = 0; n < notes; ++n) synth.NoteOn(48 + n, 100);
  // The page's worklet asks for 128 samples at a time.
  std::vector<float> block(128);
  for (auto _ : state) {
    for (std::size_t done = 0; done < kSecondOfSamples; done += block.size()) {
      synth.Render(block);
      benchmark::DoNotOptimize(block.data());
    }
  }
  state.counters["times_real_time"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSecondOfSamples));
}
BENCHMARK(RenderNotes<BenchmarkVoice>)->Name("RenderNotes/six-operator")->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderNotes<FourOperatorBenchmarkVoice>)->Name("RenderNotes/four-operator")->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace opalwing::synthesis

BENCHMARK_MAIN();
