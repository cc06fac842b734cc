// opalwing-render run as a user runs it, in a folder of its own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/support/dx7_voice_builders.h"
#include "tests/support/signal_measures.h"
#include "tests/support/sound_comparison.h"
#include "tests/support/sysex_builders.h"
#include "tests/support/temp_folder.h"

namespace opalwing {
namespace {

using testing::Bytes;

struct RenderRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// What a WAV file says of itself, and its samples as floats.
struct Wav {
  std::uint16_t format = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t bits = 0;
  std::vector<float> samples;
};

std::uint32_t Little(const Bytes& b, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | b[at + static_cast<std::size_t>(i)];
  return value;
}

// Walks the chunks; an empty result (format 0) when the file is not a sound WAV.
Wav ReadWav(const Bytes& b) {
  Wav wav;
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0 ||
      Little(b, 4, 4) != b.size() - 8) {
    return wav;
  }
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = Little(b, at + 4, 4);
    if (at + 8 + size > b.size()) return Wav{};
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
      wav.format = static_cast<std::uint16_t>(Little(b, at + 8, 2));
      wav.channels = static_cast<std::uint16_t>(Little(b, at + 10, 2));
      wav.rate = Little(b, at + 12, 4);
      wav.bits = static_cast<std::uint16_t>(Little(b, at + 22, 2));
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      const std::size_t width = wav.bits / 8;
      for (std::size_t i = at + 8; i + width <= at + 8 + size; i += width) {
        if (wav.format == 1) {
          wav.samples.push_back(static_cast<std::int16_t>(Little(b, i, 2)) / 32767.0f);
        } else {
          float sample;
          const std::uint32_t bits = Little(b, i, 4);
          std::memcpy(&sample, &bits, 4);
          wav.samples.push_back(sample);
        }
      }
    }
    at += 8 + size + (size & 1);
  }
  return wav;
}

class RenderTest : public ::testing::Test {
 protected:
  RenderRun Run(const std::string& arguments) {
    const std::string command = "cd '" + folder_.Path().string() + "' && '" OPALWING_RENDER_PATH "' " +
                                arguments + " >render.out 2>render.err";
    const int status = std::system(command.c_str());
    RenderRun run;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = testing::ReadFileText(folder_ / "render.out");
    run.err = testing::ReadFileText(folder_ / "render.err");
    std::filesystem::remove(folder_ / "render.out");
    std::filesystem::remove(folder_ / "render.err");
    return run;
  }
  Wav ReadOutput(const std::string& name) { return ReadWav(testing::ReadFileBytes(folder_ / name)); }
  testing::TempFolder folder_;
};

TEST_F(RenderTest, RendersOneVoiceOfASingleDumpToA16BitWav) {
  testing::WriteFileBytes(folder_ / "Brass.syx",
                          testing::FrameMessage(0, 0, testing::MakeDx7SingleRecord("BRASS 1")));
  const RenderRun run = Run("Brass.syx --seconds 0.5 -o Brass.wav");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.rfind("Brass.wav: voice 1 'BRASS 1   ', ", 0), 0u) << run.out;
  const Wav wav = ReadOutput("Brass.wav");
  EXPECT_EQ(wav.format, 1);
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.rate, 48000u);
  EXPECT_EQ(wav.bits, 16);
  // Held half a second, then released: longer than the hold, at most 5 s more (and a
  // block of silence).
  EXPECT_GT(wav.samples.size(), 24000u);
  EXPECT_LE(wav.samples.size(), 24000u + 5 * 48000u + 64u);
  float peak = 0;
  for (float x : wav.samples) peak = std::max(peak, std::fabs(x));
  EXPECT_GT(peak, 0.01f);
}

TEST_F(RenderTest, FloatSamplesAt44100HzAndTheSameBytesEveryTime) {
  testing::WriteFileBytes(folder_ / "Bank.syx", testing::MakeDx7BankMessage());
  ASSERT_EQ(Run("Bank.syx --voice 7 --note 48 --velocity 64 --rate 44100 --float -o A.wav").exit_code, 0);
  ASSERT_EQ(Run("--float --rate 44100 --velocity 64 --note 48 -o B.wav --voice 7 Bank.syx").exit_code, 0);
  EXPECT_EQ(testing::ReadFileBytes(folder_ / "A.wav"), testing::ReadFileBytes(folder_ / "B.wav"));
  const Wav wav = ReadOutput("A.wav");
  EXPECT_EQ(wav.format, 3);
  EXPECT_EQ(wav.rate, 44100u);
  EXPECT_EQ(wav.bits, 32);
  EXPECT_GT(wav.samples.size(), 2 * 44100u);
}

TEST_F(RenderTest, AllWritesEveryVoiceOfABankToANumberedFile) {
  testing::WriteFileBytes(folder_ / "Bank.syx", testing::MakeDx7BankMessage());
  const RenderRun run = Run("Bank.syx --all --seconds 0.2 -o Out.wav");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> expected{"Bank.syx"};
  for (int v = 1; v <= 32; ++v) expected.push_back((v < 10 ? "Out_0" : "Out_") + std::to_string(v) + ".wav");
  EXPECT_EQ(folder_.FileNames(), expected);
  // Each is the voice of its number, as --voice renders it alone.
  for (int v : {1, 13, 32}) {
    ASSERT_EQ(Run("Bank.syx --voice " + std::to_string(v) + " --seconds 0.2 -o One.wav").exit_code, 0);
    EXPECT_EQ(testing::ReadFileBytes(folder_ / "One.wav"), testing::ReadFileBytes(folder_ / expected[v])) << v;
  }
  EXPECT_NE(testing::ReadFileBytes(folder_ / "Out_01.wav"), testing::ReadFileBytes(folder_ / "Out_02.wav"));
}

// Where a name the user gives with -o leads: a pipe or a terminal takes the WAV as a
// stream (standard output under its own names too), a regular file is written whole
// at the link's target, and a link to anything else is refused and left as it is. The
// shell command runs in the test's folder with the dump Brass.syx there.
struct NamedOutputCase {
  const char* name;
  const char* command;      // {R} stands for opalwing-render
  int exit_code;
  const char* wav_in;       // the file that must hold the WAV afterwards, or ""
  const char* still_link;   // a name that must still be a symbolic link, or ""
  const char* err_starts;   // how standard error begins
};

const NamedOutputCase kNamedOutputCases[] = {
    {"DashIsStandardOutput", "{R} Brass.syx -o - >got.wav 2>err", 0, "got.wav", "", "-: voice 1 'BRASS 1   ', "},
    {"LinkToStandardOutputAPipe",
     "ln -s /dev/stdout out.wav && {R} Brass.syx -o out.wav 2>err | cat >got.wav", 0, "got.wav", "out.wav",
     "out.wav: voice 1 'BRASS 1   ', "},
    {"LinkToStandardOutputAFile", "ln -s /proc/self/fd/1 out.wav && {R} Brass.syx -o out.wav >got.wav 2>err", 0,
     "got.wav", "out.wav", "out.wav: voice 1 "},
    {"LinkToAFifo",
     "mkfifo pipe && ln -s pipe out.wav && (timeout 20 cat pipe >got.wav 2>/dev/null &) && "
     "{R} Brass.syx -o out.wav >/dev/null 2>err && sleep 0.2", 0,
     "got.wav", "out.wav", ""},
    {"LinkToAFileElsewhere",
     "mkdir elsewhere && echo old >elsewhere/take.wav && ln -s elsewhere/take.wav out.wav && "
     "{R} Brass.syx -o out.wav >/dev/null 2>err",
     0, "elsewhere/take.wav", "out.wav", ""},
    {"LinkToADevice", "ln -s /dev/null out.wav && {R} Brass.syx -o out.wav >said 2>err", 1, "", "out.wav",
     "opalwing-render: cannot write 'out.wav': not a regular file, a pipe or a terminal\n"},
    {"LinkToNothing", "ln -s missing.wav out.wav && {R} Brass.syx -o out.wav >/dev/null 2>err", 1, "", "out.wav",
     "opalwing-render: cannot write 'out.wav': not a regular file, a pipe or a terminal\n"},
    {"DashWithAll", "{R} Brass.syx --all -o - >got.wav 2>err", 2, "", "",
     "opalwing-render: -o - writes one voice to standard output, not --all\n"},
};

void PrintTo(const NamedOutputCase& c, std::ostream* out) { *out << c.name; }

class RenderNamedOutputTest : public RenderTest, public ::testing::WithParamInterface<NamedOutputCase> {};

TEST_P(RenderNamedOutputTest, GoesWhereTheNameLeadsOrIsRefused) {
  const NamedOutputCase& c = GetParam();
  testing::WriteFileBytes(folder_ / "Brass.syx", testing::FrameMessage(0, 0, testing::MakeDx7SingleRecord("BRASS 1")));
  std::string command = c.command;
  for (std::size_t at; (at = command.find("{R}")) != std::string::npos;) {
    command.replace(at, 3, "'" OPALWING_RENDER_PATH "' --seconds 0.2");
  }
  const int status = std::system(("cd '" + folder_.Path().string() + "' && " + command).c_str());
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), c.exit_code);
  const std::string err = testing::ReadFileText(folder_ / "err");
  EXPECT_EQ(err.rfind(c.err_starts, 0), 0u) << err;
  if (*c.wav_in != '\0') {
    const Wav wav = ReadOutput(c.wav_in);
    EXPECT_EQ(wav.format, 1) << c.wav_in << " holds no WAV";
    EXPECT_GT(wav.samples.size(), 9600u);
  }
  if (*c.still_link != '\0') {
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / c.still_link)) << c.still_link;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing.wav"));
  EXPECT_TRUE(std::filesystem::is_symlink("/dev/stdout")) << "the system's /dev/stdout was replaced";
}

INSTANTIATE_TEST_SUITE_P(NamedOutputs, RenderNamedOutputTest, ::testing::ValuesIn(kNamedOutputCases),
                         [](const auto& test) { return std::string(test.param.name); });

// /dev/stdout itself, named by a user who may replace it (root): the WAV goes down the
// pipe and /dev/stdout stays the system's link.
TEST_F(RenderTest, DevStdoutIsStandardOutputAndIsNeverReplaced) {
  testing::WriteFileBytes(folder_ / "Brass.syx", testing::FrameMessage(0, 0, testing::MakeDx7SingleRecord("BRASS 1")));
  const std::string command = "cd '" + folder_.Path().string() + "' && '" OPALWING_RENDER_PATH
                              "' --seconds 0.2 Brass.syx -o /dev/stdout 2>err | cat >got.wav";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(std::filesystem::is_symlink("/dev/stdout"));
  EXPECT_EQ(ReadOutput("got.wav").format, 1);
  EXPECT_EQ(testing::ReadFileText(folder_ / "err").rfind("/dev/stdout: voice 1 'BRASS 1   ', ", 0), 0u);
}

// A WAV that cannot be written says why: a read-only file in the way, a file size
// limit (standing in for a full disk), no such folder; nothing is left behind.
TEST_F(RenderTest, AFailedWriteSaysItsCause) {
  testing::WriteFileBytes(folder_ / "Brass.syx", testing::FrameMessage(0, 0, testing::MakeDx7SingleRecord("BRASS 1")));
  testing::WriteFileBytes(folder_ / "Kept.wav", Bytes{'k', 'e', 'p', 't'});
  std::filesystem::permissions(folder_ / "Kept.wav", std::filesystem::perms::owner_read);
  struct Case {
    const char* command;
    const char* err;
  };
  for (const Case& c : {Case{"{R} -o Kept.wav", "opalwing-render: cannot write 'Kept.wav': Permission denied\n"},
                        Case{"trap '' XFSZ; ulimit -f 8; {R} -o Big.wav", "opalwing-render: cannot write 'Big.wav': File too large\n"},
                        Case{"{R} -o None/X.wav", "opalwing-render: cannot write 'None/X.wav': No such file or directory\n"}}) {
    SCOPED_TRACE(c.command);
    std::string command = c.command;
    command.replace(command.find("{R}"), 3, "'" OPALWING_RENDER_PATH "' Brass.syx --seconds 0.5");
    const int status = std::system(("cd '" + folder_.Path().string() + "' && (" + command + ") 2>err").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(testing::ReadFileText(folder_ / "err"), c.err);
    std::filesystem::remove(folder_ / "err");
  }
  EXPECT_EQ(testing::ReadFileText(folder_ / "Kept.wav"), "kept");
  EXPECT_EQ(folder_.FileNames(), (std::vector<std::string>{"Brass.syx", "Kept.wav"}));
}

// A WAV that replaces an earlier one keeps its permission bits, never setuid, setgid
// or sticky, which another user of a shared folder could have set.
TEST_F(RenderTest, AReplacedWavKeepsOnlyThePermissionBits) {
  testing::WriteFileBytes(folder_ / "Brass.syx", testing::FrameMessage(0, 0, testing::MakeDx7SingleRecord("BRASS 1")));
  testing::WriteFileBytes(folder_ / "Out.wav", Bytes{'o', 'l', 'd'});
  std::filesystem::permissions(folder_ / "Out.wav", static_cast<std::filesystem::perms>(07755));
  ASSERT_EQ(Run("Brass.syx --seconds 0.2 -o Out.wav").exit_code, 0);
  EXPECT_EQ(ReadOutput("Out.wav").format, 1);
  EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(folder_ / "Out.wav").permissions()), 0755u);
}

// A voice of one operator heard alone (OP1 at full level, ratio 1, algorithm 32), with
// no scaling, velocity sensitivity or modulation; change lets a test set one stage.
template <typename Change>
Bytes LoneCarrierDump(const std::string& name, Change change) {
  using L = Dx7SingleLayout;
  testing::Dx7SingleRecord record = testing::MakeDx7SingleRecord(name);
  for (std::size_t block = 0; block < kDx7Operators; ++block) {
    const auto op = OperatorBlock<L, std::uint8_t>(record, block);
    for (std::size_t i = 0; i < 4; ++i) {
      L::kEgRates[i].Write(op, 99);
      L::kEgLevels[i].Write(op, i == 3 ? 0 : 99);
    }
    for (const auto* field : {&L::kLeftDepth, &L::kRightDepth, &L::kRateScaling, &L::kAmpModSensitivity,
                              &L::kVelocitySensitivity, &L::kOscillatorMode, &L::kFine}) {
      field->Write(op, 0);
    }
    L::kCoarse.Write(op, 1);
    L::kDetune.Write(op, 7);
    L::kOutputLevel.Write(op, block == kDx7Operators - 1 ? 99 : 0);   // block 5 is OP1
  }
  for (std::size_t i = 0; i < 4; ++i) L::kPitchEgLevels[i].Write(record, 50);
  L::kAlgorithm.Write(record, 31);
  L::kFeedback.Write(record, 0);
  L::kPitchModDepth.Write(record, 0);
  L::kAmpModDepth.Write(record, 0);
  L::kLfoDelay.Write(record, 0);
  change(record, OperatorBlock<L, std::uint8_t>(record, kDx7Operators - 1));
  return testing::FrameMessage(0, 0, record);
}

using Record = testing::Dx7SingleRecord;
using Operator = std::span<std::uint8_t, Dx7SingleLayout::kOperatorStride>;

// Made voices rendered end to end, each measured on the stage it sets, against the
// instrument's figures (the engine's own tests hold every stage at every setting).
TEST_F(RenderTest, MadeVoicesSoundAsTheInstrumentPlaysThem) {
  using L = Dx7SingleLayout;
  constexpr double kRate = 48000;
  // Decay rate 50 from level 99 to 0: 40 dB in 0.64 s (12 %).
  testing::WriteFileBytes(folder_ / "Decay.syx", LoneCarrierDump("DECAY", [](Record&, Operator op) {
    L::kEgRates[1].Write(op, 50);
    L::kEgLevels[1].Write(op, 0);
    L::kEgLevels[2].Write(op, 0);
  }));
  ASSERT_EQ(Run("Decay.syx --float --seconds 2 -o Decay.wav").exit_code, 0);
  const Wav decay = ReadOutput("Decay.wav");
  const double start = testing::PeakAmplitude(decay.samples, 0, 200);
  EXPECT_NEAR(testing::SecondsUntilPeakFallsTo(decay.samples, 0, start / 100, 200), 0.64, 0.64 * 0.12);

  // Pitch-envelope levels 70: 750 cents above the note.
  testing::WriteFileBytes(folder_ / "Pitch.syx", LoneCarrierDump("PITCH", [](Record& record, Operator) {
    for (std::size_t i = 0; i < 4; ++i) L::kPitchEgLevels[i].Write(record, 70);
  }));
  ASSERT_EQ(Run("Pitch.syx --float --seconds 1 --note 69 -o Pitch.wav").exit_code, 0);
  EXPECT_NEAR(testing::Cents(testing::FrequencyBetween(ReadOutput("Pitch.wav").samples, 0.1, 0.9), 440), 750, 10);

  // A square LFO at speed 10 (1.6 Hz), depth 99, pitch sensitivity 4: 518 cents peak to
  // peak (5 %), down in the first half cycle.
  testing::WriteFileBytes(folder_ / "Vibrato.syx", LoneCarrierDump("VIBRATO", [](Record& record, Operator) {
    L::kLfoSpeed.Write(record, 10);
    L::kPitchModDepth.Write(record, 99);
    L::kPitchModSensitivity.Write(record, 4);
    L::kLfoWave.Write(record, 3);
    L::kLfoSync.Write(record, 1);
  }));
  ASSERT_EQ(Run("Vibrato.syx --float --seconds 1 --note 69 -o Vibrato.wav").exit_code, 0);
  const std::vector<float>& vibrato = ReadOutput("Vibrato.wav").samples;
  const double half_cycle = 1 / 1.6 / 2;
  EXPECT_NEAR(testing::Cents(testing::FrequencyBetween(vibrato, half_cycle + 0.05, 2 * half_cycle - 0.05),
                             testing::FrequencyBetween(vibrato, 0.05, half_cycle - 0.05)),
              518, 518 * 0.05);

  // Velocity sensitivity 7: velocity 64 is 10.5 dB under velocity 100 (1 dB).
  testing::WriteFileBytes(folder_ / "Touch.syx", LoneCarrierDump("TOUCH", [](Record&, Operator op) {
    L::kVelocitySensitivity.Write(op, 7);
  }));
  ASSERT_EQ(Run("Touch.syx --float --seconds 0.2 --velocity 100 -o Hard.wav").exit_code, 0);
  ASSERT_EQ(Run("Touch.syx --float --seconds 0.2 --velocity 64 -o Soft.wav").exit_code, 0);
  const double hard = testing::PeakAmplitude(ReadOutput("Hard.wav").samples, 480, 9600);
  const double soft = testing::PeakAmplitude(ReadOutput("Soft.wav").samples, 480, 9600);
  EXPECT_NEAR(testing::Decibels(soft / hard), -10.5, 1.0);
  // Velocity 127 lifts it 5 dB above its level, and it still ends: released at rate 99
  // after 0.2 s, the file ends within a tenth of a second more, on silence.
  ASSERT_EQ(Run("Touch.syx --float --seconds 0.2 --velocity 127 -o Loud.wav").exit_code, 0);
  const std::vector<float>& loud = ReadOutput("Loud.wav").samples;
  EXPECT_LT(loud.size(), static_cast<std::size_t>(0.3 * kRate));
  ASSERT_GE(loud.size(), 64u);
  EXPECT_EQ(testing::PeakAmplitude(loud, loud.size() - 64, loud.size()), 0.0) << "ends on silence";

  // Feedback 7 on a lone operator fed back into itself (OP6 in algorithm 32): the
  // second harmonic 3.4 dB under the first (1.5 dB).
  testing::WriteFileBytes(folder_ / "Feedback.syx", LoneCarrierDump("FEEDBACK", [](Record& record, Operator op) {
    L::kOutputLevel.Write(op, 0);
    L::kOutputLevel.Write(OperatorBlock<L, std::uint8_t>(record, 0), 99);   // OP6
    L::kFeedback.Write(record, 7);
  }));
  ASSERT_EQ(Run("Feedback.syx --float --seconds 1 --note 57 -o Feedback.wav").exit_code, 0);
  const std::vector<float>& fed = ReadOutput("Feedback.wav").samples;
  EXPECT_NEAR(testing::Decibels(testing::ComponentAmplitude(fed, 4800, 38400, 440, kRate) /
                                testing::ComponentAmplitude(fed, 4800, 38400, 220, kRate)),
              -3.4, 1.5);
}

// The keyboard's controllers set on the command line, end to end: a DX7 voice bends
// 2 semitones, the wheel brings in the vibrato the voice's depth 0 leaves out, and the
// sustain pedal holds a note released after 0.2 s (at release rate 99) until the
// 5 seconds of the longest tail have passed.
TEST_F(RenderTest, TheControllersPlayAsAKeyboardSendsThem) {
  using L = Dx7SingleLayout;
  testing::WriteFileBytes(folder_ / "Held.syx", LoneCarrierDump("HELD", [](Record& record, Operator) {
    L::kLfoSpeed.Write(record, 10);
    L::kPitchModSensitivity.Write(record, 4);
    L::kLfoWave.Write(record, 3);   // square, low for its first half cycle
    L::kLfoSync.Write(record, 1);
  }));
  ASSERT_EQ(Run("Held.syx --float --seconds 0.5 --note 69 --bend 0 -o Down.wav").exit_code, 0);
  EXPECT_NEAR(testing::Cents(testing::FrequencyBetween(ReadOutput("Down.wav").samples, 0.05, 0.3), 440), -200, 1);
  ASSERT_EQ(Run("Held.syx --float --seconds 0.5 --note 69 --wheel 127 -o Wheel.wav").exit_code, 0);
  // Half of 518 cents peak to peak, below the note (5 %).
  EXPECT_NEAR(testing::Cents(testing::FrequencyBetween(ReadOutput("Wheel.wav").samples, 0.05, 0.3), 440), -259, 13);
  ASSERT_EQ(Run("Held.syx --float --seconds 0.2 --sustain -o Sustained.wav").exit_code, 0);
  const std::vector<float>& held = ReadOutput("Sustained.wav").samples;
  EXPECT_EQ(held.size(), static_cast<std::size_t>(5.2 * 48000));
  EXPECT_GT(testing::PeakAmplitude(held, held.size() - 480, held.size()), 0.04) << "still at full level";
}

// A TX81Z bank of made voices: each is OP1 alone at full (algorithm 1, ratio 1, sine,
// instant attack, held, no scaling or modulation) until make(v, record, op) changes
// it, op(n) being operator n's block.
template <typename Make>
Bytes MadeFourOperatorBank(Make make) {
  using L = FourOpBankLayout;
  Bytes bank = testing::MakeBankMessage();
  const auto voices = std::span(bank).subspan(kSysexHeaderBytes).template first<kBankDataBytes>();
  static constexpr std::array<std::size_t, 4> kStorageOfOperator{3, 1, 2, 0};   // OP1 is stored last
  for (std::size_t v = 0; v < kBankVoices; ++v) {
    const auto record = voices.subspan(v * kFourOpBankVoiceBytes).template first<kFourOpBankVoiceBytes>();
    L::kAlgorithm.Write(record, 0);
    L::kFeedback.Write(record, 0);
    L::kPitchModDepth.Write(record, 0);
    L::kAmpModDepth.Write(record, 0);
    L::kTranspose.Write(record, 24);
    for (std::size_t s = 0; s < kFourOpOperators; ++s) {
      const auto op = OperatorBlock<L, std::uint8_t>(record, s);
      L::kOutputLevel.Write(op, s == 3 ? 99 : 0);
      L::kAttackRate.Write(op, 31);
      L::kDecay1Rate.Write(op, 0);
      L::kDecay1Level.Write(op, 15);
      L::kDecay2Rate.Write(op, 0);
      L::kReleaseRate.Write(op, 15);
      L::kRateScaling.Write(op, 0);
      L::kLevelScaling.Write(op, 0);
      L::kVelocitySensitivity.Write(op, 0);
      L::kFrequency.Write(op, 4);
      L::kDetune.Write(op, 3);
      L::kFixedFrequencies[s].Write(record, 0);
      L::kWaveforms[s].Write(record, 0);
      L::kFineFrequencies[s].Write(record, 0);
      L::kEgShifts[s].Write(record, 0);
    }
    make(v, record, [record](int n) { return OperatorBlock<L, std::uint8_t>(record, kStorageOfOperator[n - 1]); });
  }
  return testing::FrameMessage(0, 4, voices);
}

// A 4-operator voice plays by its own instruments' laws, end to end: a TX81Z bank's
// voice with a decay 1 rate of 25 at middle C (key code 15) falls at the chips' rate 51,
// 96 dB in 30.75 ms; the same voice with waveform W3 (half a sine) has a second
// harmonic 7.4 dB under its first. The bank's other voices are silent.
TEST_F(RenderTest, FourOperatorVoicesSoundAsTheirInstrumentsPlayThem) {
  using L = FourOpBankLayout;
  testing::WriteFileBytes(folder_ / "Four.syx", MadeFourOperatorBank([](std::size_t v, auto record, auto op) {
    if (v == 0) {
      L::kDecay1Rate.Write(op(1), 25);
      L::kDecay1Level.Write(op(1), 0);
    }
    if (v == 1) L::kWaveforms[3].Write(record, 2);   // OP1, stored last: W3
    if (v >= 2) L::kOutputLevel.Write(op(1), 0);
  }));
  ASSERT_EQ(Run("Four.syx --all --float --seconds 0.5 --note 60 -o Four.wav").exit_code, 0);
  const Wav decay = ReadOutput("Four_01.wav");
  const double start = testing::PeakAmplitude(decay.samples, 0, 200);
  EXPECT_NEAR(testing::SecondsUntilPeakFallsTo(decay.samples, 0, start / 100, 200), 0.03075 * 40 / 96,
              0.03075 * 40 / 96 * 0.1 + 0.004);
  const std::vector<float>& half = ReadOutput("Four_02.wav").samples;
  const double hz = 261.63;
  EXPECT_NEAR(testing::Decibels(testing::ComponentAmplitude(half, 4800, 19200, 2 * hz, 48000) /
                                testing::ComponentAmplitude(half, 4800, 19200, hz, 48000)),
              -7.4, 0.5);
  EXPECT_EQ(testing::PeakAmplitude(ReadOutput("Four_03.wav").samples, 0, 4800), 0.0);
}


// Made voices against the TX81Z, end to end through opalwing-render: a bright FM voice
// (OP2 into OP1 at three levels) has the harmonics of a +-4-cycle modulator, an RS-3
// decay is timed on the chip's key code at two notes, and an algorithm-8 organ's four
// carriers stand 12 dB under a lone carrier, as the firmware lowers them.
TEST_F(RenderTest, MadeFourOperatorVoicesSoundAsTheTx81zPlaysThem) {
  using L = FourOpBankLayout;
  constexpr std::array<int, 3> kModulatorLevels{56, 64, 72};
  testing::WriteFileBytes(folder_ / "Made.syx", MadeFourOperatorBank([&](std::size_t v, auto record, auto op) {
    if (v >= 1 && v <= 3) L::kOutputLevel.Write(op(2), static_cast<std::uint8_t>(kModulatorLevels[v - 1]));
    if (v == 4) {
      L::kDecay1Rate.Write(op(1), 10);
      L::kDecay1Level.Write(op(1), 0);
      L::kRateScaling.Write(op(1), 3);
    }
    if (v == 5) {
      L::kAlgorithm.Write(record, 7);
      const std::array<std::uint8_t, 4> frequencies{4, 8, 10, 13};   // ratios 1, 2, 3, 4
      for (int n = 1; n <= 4; ++n) {
        L::kOutputLevel.Write(op(n), 99);
        L::kFrequency.Write(op(n), frequencies[static_cast<std::size_t>(n - 1)]);
      }
    }
  }));
  ASSERT_EQ(Run("Made.syx --all --float --seconds 0.5 --note 69 -o Made.wav").exit_code, 0);
  const auto harmonic = [](const std::vector<float>& s, int k) {
    return testing::ComponentAmplitude(s, 4800, 19200, 440.0 * k, 48000);
  };
  // Second and third harmonics against the first: by hand, J(n-1) + (-1)^n J(n+1) of an
  // index of 8 pi 10^(-(99 - level) 0.75 / 20) radians (1 dB).
  const std::array<std::pair<double, double>, 3> expected{{{-9.25, -25.6}, {0.75, -9.8}, {3.9, -1.8}}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(::testing::Message() << "modulator level " << kModulatorLevels[i]);
    const std::vector<float> s = ReadOutput("Made_0" + std::to_string(i + 2) + ".wav").samples;
    EXPECT_NEAR(testing::Decibels(harmonic(s, 2) / harmonic(s, 1)), expected[i].first, 1.0);
    EXPECT_NEAR(testing::Decibels(harmonic(s, 3) / harmonic(s, 1)), expected[i].second, 1.0);
  }
  const double lone = harmonic(ReadOutput("Made_01.wav").samples, 1);
  const std::vector<float> organ = ReadOutput("Made_06.wav").samples;
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(::testing::Message() << "organ partial " << k);
    EXPECT_NEAR(testing::Decibels(harmonic(organ, k) / lone), -12.0, 0.3);
  }
  // Decay 1 rate 10 at rate scaling 3 falls 40 dB at the chips' rate 20 + (key code): 27
  // at note 36 (0.820 s) and 35 at note 60 (0.205 s), by the chips' table (8 %).
  for (const auto& [note, seconds] : {std::pair{36, 0.820}, std::pair{60, 0.205}}) {
    SCOPED_TRACE(::testing::Message() << "note " << note);
    ASSERT_EQ(Run("Made.syx --voice 5 --float --seconds 1.2 --note " + std::to_string(note) + " -o Decay.wav")
                  .exit_code,
              0);
    const std::vector<float> decay = ReadOutput("Decay.wav").samples;
    const double start = testing::PeakAmplitude(decay, 0, 2000);
    EXPECT_NEAR(testing::SecondsUntilPeakFallsTo(decay, 0, start / 100, 2000), seconds, seconds * 0.08 + 0.02);
  }
}

TEST_F(RenderTest, ADumpWithFaultsIsRenderedAndItsFaultsAreSaid) {
  Bytes bank = testing::MakeDx7BankMessage();
  bank[bank.size() - 2] ^= 0x01;   // the checksum
  bank[4] = bank[5] = 0x7F;        // the byte count
  testing::WriteFileBytes(folder_ / "Faulty.syx", bank);
  const RenderRun run = Run("Faulty.syx --voice 2 --seconds 0.1 -o Two.wav");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err,
            "opalwing-render: 'Faulty.syx': the dump's checksum does not match its data\n"
            "opalwing-render: 'Faulty.syx': the dump's byte count is not its format's\n");
  EXPECT_EQ(run.out.rfind("Two.wav: voice 2 ", 0), 0u) << run.out;
  EXPECT_GT(ReadOutput("Two.wav").samples.size(), 4800u);
  // A second bank after it is a dump of its own, played as the file's second; each
  // dump's faults are said beside it.
  Bytes two = bank;
  const Bytes sound = testing::MakeDx7BankMessage();
  two.insert(two.end(), sound.begin(), sound.end());
  testing::WriteFileBytes(folder_ / "Faulty.syx", two);
  const RenderRun second = Run("Faulty.syx --dump 2 --voice 2 --seconds 0.1 -o Two.wav");
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(second.out.rfind("Two.wav: dump 2, voice 2 ", 0), 0u) << second.out;
  const RenderRun first = Run("Faulty.syx --dump 1 --voice 2 --seconds 0.1 -o Two.wav");
  EXPECT_EQ(first.err,
            "opalwing-render: 'Faulty.syx': dump 1, the dump's checksum does not match its data\n"
            "opalwing-render: 'Faulty.syx': dump 1, the dump's byte count is not its format's\n");
}

TEST_F(RenderTest, AllWritesEveryVoiceItCanAndSaysWhichItCouldNot) {
  testing::WriteFileBytes(folder_ / "Bank.syx", testing::MakeDx7BankMessage());
  std::filesystem::create_directory(folder_ / "Out_05.wav");
  std::filesystem::create_directory(folder_ / "Out_31.wav");
  const RenderRun run = Run("Bank.syx --all --seconds 0.1 -o Out.wav");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err,
            "opalwing-render: cannot write 'Out_05.wav': not a regular file, a pipe or a terminal\n"
            "opalwing-render: cannot write 'Out_31.wav': not a regular file, a pipe or a terminal\n");
  for (int v = 1; v <= 32; ++v) {
    const std::string name = (v < 10 ? "Out_0" : "Out_") + std::to_string(v) + ".wav";
    EXPECT_EQ(std::filesystem::is_regular_file(folder_ / name), v != 5 && v != 31) << name;
  }
}

// An escape sequence and the pair CR LF in a voice's name: on a terminal, each shown as
// escapes, so that the name neither drives the terminal nor ends the line.
TEST_F(RenderTest, ControlCharactersInNamesAreMadeVisibleOnATerminalOnly) {
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {{"A\x1B[2JB", "voice 1 'A\\x1B[2JB"}, {"A\r\nB", "voice 1 'A\\x0D\\x0AB"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    testing::Dx7SingleRecord record = testing::MakeDx7SingleRecord(c.name);
    testing::WriteFileBytes(folder_ / "Esc.syx", testing::FrameMessage(0, 0, record));
    const std::string command = "cd '" + folder_.Path().string() + "' && script -qec \"'" OPALWING_RENDER_PATH
                                "' Esc.syx --seconds 0.1 -o Esc.wav\" /dev/null >tty.out 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string on_terminal = testing::ReadFileText(folder_ / "tty.out");
    EXPECT_NE(on_terminal.find(c.shown), std::string::npos) << on_terminal;
    EXPECT_EQ(on_terminal.find('\x1B'), std::string::npos);
    const RenderRun redirected = Run("Esc.syx --seconds 0.1 -o Esc.wav");
    EXPECT_NE(redirected.out.find(std::string("voice 1 '") + c.name), std::string::npos);
  }
}

struct MultiDumpCase {
  const char* file;
  Bytes bytes;
  std::vector<std::string> outputs;   // the WAV files written by --all
  std::vector<std::string> lines;     // what standard output says of some of them
  std::string err;
  int exit_code;
};

// Every dump of a file is played, each voice named by its dump's position.
TEST_F(RenderTest, EveryDumpOfAFileIsPlayedUnderItsPosition) {
  const Bytes alpha = testing::MakeNamedBankMessage("Alpha");
  const Bytes single = testing::MakeSingleVoiceMessage("SOLO");
  const Bytes dx7 = testing::MakeDx7BankMessage();
  const Bytes performance = testing::MakeTx81zPerformanceMessage();
  const Bytes cut(alpha.begin(), alpha.begin() + 2000);
  auto numbered = [](const std::string& stem, int voices) {
    std::vector<std::string> names;
    for (int v = 1; v <= voices; ++v) names.push_back(stem + (v < 10 ? "0" : "") + std::to_string(v) + ".wav");
    return names;
  };
  auto joined = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  for (const MultiDumpCase& c : {
           MultiDumpCase{"Alldata.syx", testing::Joined({alpha, performance}), numbered("V_", 32),
                         {"V_01.wav: voice 1 'Alpha01   '"}, "", 0},
           MultiDumpCase{"Library.syx", testing::Joined({alpha, dx7, single}),
                         joined({numbered("V_", 32), numbered("V_d2_", 32), {"V_d3_01.wav"}}),
                         {"V_01.wav: dump 1, voice 1 'Alpha01   '", "V_d2_01.wav: dump 2, voice 1 ",
                          "V_d3_01.wav: dump 3, voice 1 'SOLO      '"},
                         "", 0},
           MultiDumpCase{"Seven.syx", testing::Joined({testing::MakeForeignMessage(5000), dx7}), numbered("V_", 32),
                         {"V_01.wav: voice 1 "}, "", 0},
           MultiDumpCase{"Zero.mid", testing::MakeMidiFile(0, {testing::Joined({testing::MidiSysexEvents(single, 30),
                                                                                 testing::MidiSysexEvents(alpha, 700)})}),
                         joined({{"V_01.wav"}, numbered("V_d2_", 32)}),
                         {"V_01.wav: dump 1, voice 1 'SOLO      '", "V_d2_01.wav: dump 2, voice 1 'Alpha01   '"}, "", 0},
           MultiDumpCase{"Cut.mid", testing::MakeMidiFile(1, {testing::MidiSysexEvents(cut, 5000),
                                                            testing::MidiSysexEvents(single, 5000)}),
                         {"V_d2_01.wav"}, {"V_d2_01.wav: dump 2, voice 1 'SOLO      '"},
                         "opalwing-render: 'Cut.mid' dump 1 is cut short before its F7\n", 1},
       }) {
    SCOPED_TRACE(c.file);
    testing::TempFolder folder;
    testing::WriteFileBytes(folder / c.file, c.bytes);
    const std::string command = "cd '" + folder.Path().string() + "' && '" OPALWING_RENDER_PATH "' " + c.file +
                                " --all --seconds 0.05 -o V.wav >render.out 2>render.err";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exit_code);
    const std::string out = testing::ReadFileText(folder / "render.out");
    EXPECT_EQ(testing::ReadFileText(folder / "render.err"), c.err);
    for (const std::string& line : c.lines) {
      EXPECT_TRUE(out.rfind(line, 0) == 0 || out.find("\n" + line) != std::string::npos) << line << "\n" << out;
    }
    const std::vector<std::string> listed = folder.FileNames();
    const std::set<std::string> names(listed.begin(), listed.end());
    for (const std::string& name : c.outputs) EXPECT_TRUE(names.contains(name)) << name;
    std::size_t wavs = 0;
    for (const std::string& name : names) wavs += name.ends_with(".wav") ? 1 : 0;
    EXPECT_EQ(wavs, c.outputs.size());
  }
}

struct FailureCase {
  const char* arguments;
  int exit_code;
  const char* message;   // the first line on standard error
};

TEST_F(RenderTest, BadInputGetsOneClearLineAndNoWav) {
  testing::WriteFileBytes(folder_ / "One.syx", testing::FrameMessage(0, 0, testing::MakeDx7SingleRecord("ONE")));
  testing::WriteFileBytes(folder_ / "Bank.syx", testing::MakeDx7BankMessage());
  testing::WriteFileBytes(folder_ / "Text.syx", Bytes{'h', 'i'});
  // A TX81Z additional block's message, then a voice message of nothing but its frame.
  Bytes short_tail = testing::MakeCombinedDump(std::array<std::uint8_t, kAdditionalBlockBytes>{}, "TAIL");
  short_tail.resize(kTx81zInnerMessageOffset);
  short_tail.insert(short_tail.end(), {0xF0, 0x43, 0x00, 0x03, 0xF7});
  testing::WriteFileBytes(folder_ / "Tail.syx", short_tail);
  std::filesystem::create_directory(folder_ / "Folder.wav");
  for (const FailureCase& c : {
           FailureCase{"Tail.syx -o X.wav", 1, "opalwing-render: 'Tail.syx' is too short to hold a whole voice"},
           FailureCase{"Missing.syx -o X.wav", 1, "opalwing-render: cannot open 'Missing.syx'"},
           FailureCase{"Text.syx -o X.wav", 1, "opalwing-render: 'Text.syx' is not a SysEx file"},
           FailureCase{"Bank.syx --voice 33 -o X.wav", 1,
                       "opalwing-render: 'Bank.syx' holds 32 voices; there is no voice 33"},
           FailureCase{"Bank.syx --voice 0 -o X.wav", 1,
                       "opalwing-render: 'Bank.syx' holds 32 voices; there is no voice 0"},
           FailureCase{"One.syx --voice 2 -o X.wav", 1,
                       "opalwing-render: 'One.syx' holds 1 voice; there is no voice 2"},
           FailureCase{"One.syx -o Folder.wav", 1,
                       "opalwing-render: cannot write 'Folder.wav': not a regular file, a pipe or a terminal"},
           FailureCase{"One.syx -o No/X.wav", 1, "opalwing-render: cannot write 'No/X.wav': No such file or directory"},
           FailureCase{"One.syx --note 128 -o X.wav", 2, "opalwing-render: --note takes 0-127, not '128'"},
           FailureCase{"One.syx --rate 22050 -o X.wav", 2,
                       "opalwing-render: --rate takes 44100 or 48000, not '22050'"},
           FailureCase{"One.syx --seconds 0 -o X.wav", 2,
                       "opalwing-render: --seconds takes above 0, at most 60, not '0'"},
           FailureCase{"One.syx --bend 16384 -o X.wav", 2, "opalwing-render: --bend takes 0-16383, not '16384'"},
           FailureCase{"One.syx --wheel -1 -o X.wav", 2, "opalwing-render: --wheel takes 0-127, not '-1'"},
           FailureCase{"One.syx --breath 128 -o X.wav", 2, "opalwing-render: --breath takes 0-127, not '128'"},
           FailureCase{"One.syx", 2, "opalwing-render: FILE and -o OUT.wav are needed"},
           FailureCase{"Bank.syx --all --voice 3 -o X.wav", 2,
                       "opalwing-render: --voice and --all exclude each other"},
           FailureCase{"One.syx --loud -o X.wav", 2, "opalwing-render: unknown option '--loud'"},
       }) {
    SCOPED_TRACE(c.arguments);
    const RenderRun run = Run(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(folder_.FileNames(),
              (std::vector<std::string>{"Bank.syx", "Folder.wav", "One.syx", "Tail.syx", "Text.syx"}));
  }
}

TEST_F(RenderTest, HelpAndVersion) {
  const RenderRun help = Run("--help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("Usage: opalwing-render FILE", 0), 0u);
  const RenderRun version = Run("--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "opalwing-render " OPALWING_PROJECT_VERSION "\n");
}

// Under the sanitizers (an unoptimised build, many times slower) the corpus render
// took a minute without reaching the dump reader's edges; that time goes to the
// player fuzzer, which reads every input at its true length. GCC says so with a
// macro, clang with a feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// Every voice of every voice dump of the corpus (DX7 and 4-operator): finite samples
// within full scale, the same bytes on a second run, and silence at the end of each
// release that ends within the five seconds the renderer gives it.
TEST_F(RenderTest, EveryCorpusVoiceRendersSoundly) {
  if (!testing::CorpusAvailable()) GTEST_SKIP() << "no corpus beside the project";
  if (kUnderAddressSanitizer) GTEST_SKIP() << "the Linux build renders the corpus; the sanitizers fuzz the player";
  std::ifstream manifest(testing::CorpusFile("MANIFEST.tsv"));
  std::string line;
  std::getline(manifest, line);
  int dumps = 0;
  int ended = 0;
  int voices = 0;
  constexpr double kHoldSeconds = 0.1;
  while (std::getline(manifest, line)) {
    std::vector<std::string> cells;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
    const std::set<std::string> kVoiceDumps{"dx7-bank", "dx7-single", "4op-bank", "4op-single", "tx81z-combined"};
    if (cells.size() < 7 || !kVoiceDumps.contains(cells[6])) continue;
    SCOPED_TRACE(cells[0]);
    testing::WriteFileBytes(folder_ / "In.syx", testing::ReadFileBytes(testing::CorpusFile(cells[0])));
    const RenderRun run = Run("In.syx --all --float --seconds 0.1 -o V.wav");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const int count = cells[6].ends_with("-bank") ? 32 : 1;
    for (int v = 1; v <= count; ++v) {
      const std::string name = (v < 10 ? "V_0" : "V_") + std::to_string(v) + ".wav";
      const Wav wav = ReadOutput(name);
      ASSERT_EQ(wav.format, 3) << name;
      for (float x : wav.samples) {
        ASSERT_TRUE(std::isfinite(x)) << name;
        ASSERT_LE(std::fabs(x), 1.0f) << name;
      }
      ++voices;
      const auto longest = static_cast<std::size_t>((kHoldSeconds + 5) * 48000);
      if (wav.samples.size() < longest) {
        // The renderer stopped because the engine said the note had ended: the block
        // it adds after that is silence, to the last bit.
        ++ended;
        float last = 0;
        for (std::size_t i = wav.samples.size() - 64; i < wav.samples.size(); ++i) {
          last = std::max(last, std::fabs(wav.samples[i]));
        }
        EXPECT_EQ(last, 0.0f) << name << " ends in silence";
      }
    }
    if (dumps++ % 10 == 0) {
      const Bytes first = testing::ReadFileBytes(folder_ / "V_01.wav");
      ASSERT_EQ(Run("In.syx --voice 1 --float --seconds 0.1 -o Again.wav").exit_code, 0);
      EXPECT_EQ(testing::ReadFileBytes(folder_ / "Again.wav"), first) << "the same bytes again";
    }
    for (const std::string& name : folder_.FileNames()) std::filesystem::remove(folder_ / name);
  }
  EXPECT_GT(dumps, 100);
  // Most voices end their release within five seconds.
  EXPECT_GT(ended, voices * 3 / 4);
}

// Whole made voices played as the original and as each translation, compared as the
// corpus report compares them: an algorithm-8 organ (the TX81Z lowers its two carriers
// by 6 dB, the DX9 tables do not), a bright FM voice (OP2 at 72 into OP1: the chips'
// modulator reaches twice as far as the DX7's) and a decay with rate scaling 3 at
// note 72. The cartridge must lie within the corpus targets of the original (1.0 dB
// of loudness, 3.5 dB of spectrum), the closest DX9 voice within 1.5 and 5 dB; the
// DX9 tables' voice is further off, which shows what the comparison can tell apart.
TEST_F(RenderTest, TranslationsBySoundPlayCloseToTheOriginal) {
  using L = FourOpBankLayout;
  testing::WriteFileBytes(folder_ / "Made.syx", MadeFourOperatorBank([&](std::size_t v, auto record, auto op) {
    if (v == 0) {
      L::kAlgorithm.Write(record, 7);
      L::kOutputLevel.Write(op(2), 99);
      L::kFrequency.Write(op(2), 8);   // ratio 2
    }
    if (v == 1) L::kOutputLevel.Write(op(2), 72);
    if (v == 2) {
      L::kDecay1Rate.Write(op(1), 12);
      L::kDecay1Level.Write(op(1), 0);
      L::kRateScaling.Write(op(1), 3);
    }
  }));
  const auto render = [&](int voice, const std::string& as) {
    const std::string name = "V" + std::to_string(voice) + as + ".wav";
    EXPECT_EQ(Run("Made.syx --voice " + std::to_string(voice) + " --note 72 --float --seconds 1 --as " + as + " -o " + name)
                  .exit_code,
              0);
    return ReadOutput(name).samples;
  };
  for (int voice = 1; voice <= 3; ++voice) {
    SCOPED_TRACE(voice);
    const std::vector<float> original = render(voice, "original");
    const testing::SoundDistance cartridge = testing::CompareSounds(original, render(voice, "cartridge"), 48000);
    EXPECT_LT(cartridge.envelope_decibels, 1.0);
    EXPECT_LT(cartridge.spectrum_decibels, 3.5);
    const testing::SoundDistance closest = testing::CompareSounds(original, render(voice, "closest-dx9"), 48000);
    EXPECT_LT(closest.envelope_decibels, 1.5);
    EXPECT_LT(closest.spectrum_decibels, 5.0);
    const testing::SoundDistance dx9 = testing::CompareSounds(original, render(voice, "dx9"), 48000);
    EXPECT_GT(dx9.envelope_decibels + dx9.spectrum_decibels, cartridge.envelope_decibels + cartridge.spectrum_decibels);
  }
  EXPECT_EQ(Run("Made.syx --as dx7 -o X.wav").exit_code, 2);
}

}  // namespace
}  // namespace opalwing
