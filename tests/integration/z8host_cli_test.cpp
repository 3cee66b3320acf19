// The z8host command line: info, render and bench on our probe module, and the refusal of bad
// arguments with a message and a failing exit status.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "loader/midi_writer.h"
#include "module_fixture.h"

namespace {

struct CliRun {
  int status;
  std::string output;  // stdout and stderr
};

#ifdef _WIN32
// cmd.exe reads the line: every argument in double quotes (the tests' texts hold none), and the
// whole line in one more pair, which cmd.exe takes off again.
std::string Quote(const std::string& text) {
  return "\"" + text + "\"";
}
FILE* OpenPipe(const std::string& command) {
  return _popen(("\"" + command + "\"").c_str(), "r");
}
int ExitStatus(FILE* pipe) {
  return _pclose(pipe);
}
#else
std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
FILE* OpenPipe(const std::string& command) {
  return popen(command.c_str(), "r");
}
int ExitStatus(FILE* pipe) {
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

CliRun Z8host(const std::vector<std::string>& args) {
  std::string command = Quote(BinaryPath(std::string("z8host") + ZEL88_EXE_SUFFIX));
  for (const std::string& arg : args) command += " " + Quote(arg);
  command += " 2>&1";
  CliRun run{-1, ""};
  FILE* pipe = OpenPipe(command);
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.output.append(buffer, n);
  run.status = ExitStatus(pipe);
  return run;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Z8hostCli, InfoPrintsTheModule) {
  CliRun run = Z8host({"info", ProbeModulePath()});
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* line :
       {"numPrograms: 2\n", "numParams: 2\n", "numInputs: 1\n", "numOutputs: 2\n",
        "flags: 0x110 canReplacing isSynth\n", "uniqueID: 'Z8Pb' (0x5A385062)\n",
        "effectName: \"Z8 Probe\"\n", "  1: name \"Pan\" label \"dB\" display \"0.50000\"\n",
        "  0: label \"Probe L\" short \"PL\" flags 0x3\n", "  receiveVstMidiEvent: 1\n",
        "  sendVstTimeInfo: 0\n"})
    EXPECT_TRUE(Contains(run.output, line)) << line << "\n" << run.output;
}

TEST(Z8hostCli, RenderWritesTheEventsAtTheirFrames) {
  ScratchFolder folder;
  MidiWriter midi(480);
  midi.Tempo(0, 120.0);
  midi.Note(480, 100, 0, 60, 127);  // at 0.5 s
  ASSERT_TRUE(midi.Write(folder.File("in.mid")));
  CliRun run = Z8host({"render", ProbeModulePath(), folder.File("in.mid"), folder.File("out.wav"),
                       "--rate", "48000", "--block", "100", "--seconds", "1.5"});
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<float> left, right;
  int32_t rate = 0;
  std::string error;
  ASSERT_TRUE(ReadWavFile(folder.File("out.wav"), &left, &right, &rate, &error)) << error;
  EXPECT_EQ(rate, 48000);
  ASSERT_EQ(left.size(), 72000u);
  for (size_t i = 0; i < left.size(); ++i) {
    if (left[i] != 0.0f) {
      EXPECT_EQ(i, 24000u);
    }
  }
  EXPECT_EQ(left[24000], 1.0f);
  EXPECT_FLOAT_EQ(right[0], 0.12f);  // the host's default tempo reached the module

  // Without --seconds: the file's length plus the tail.
  run = Z8host({"render", ProbeModulePath(), folder.File("in.mid"), folder.File("out.wav")});
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_TRUE(ReadWavFile(folder.File("out.wav"), &left, &right, &rate, &error));
  EXPECT_EQ(rate, 44100);
  EXPECT_EQ(left.size(), static_cast<size_t>(std::ceil((580.0 / 960.0 + 2.0) * 44100)));
}

TEST(Z8hostCli, RefusesBadArguments) {
  ScratchFolder folder;
  const std::string demo = SourcePath("demo/demo.mid");
  const std::string out = folder.File("x.wav");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "usage"},
      {{"play"}, "unknown verb"},
      {{"info"}, "usage: z8host info"},
      {{"info", BinaryPath("missing.so")}, "cannot load"},
      {{"render", ProbeModulePath(), demo}, "usage: z8host render"},
      {{"render", ProbeModulePath(), demo, out, "--rate", "0"}, "--rate needs"},
      {{"render", ProbeModulePath(), demo, out, "--rate", "44k"}, "--rate needs"},
      {{"render", ProbeModulePath(), demo, out, "--block", "0"}, "--block needs"},
      {{"render", ProbeModulePath(), demo, out, "--seconds", "nan"}, "--seconds needs"},
      {{"render", ProbeModulePath(), demo, out, "--program", "2"}, "the module has 2 programs"},
      {{"render", ProbeModulePath(), demo, out, "--block"}, "needs a value"},
      {{"render", ProbeModulePath(), demo, out, "--loud"}, "unknown option"},
      {{"bench", ProbeModulePath(), "--also-env", "ZEL88_SIMD"}, "--also-env needs NAME=VALUE"},
      {{"bench", ProbeModulePath(), "--also-env", "=scalar"}, "--also-env needs NAME=VALUE"},
      {{"render", ProbeModulePath(), BinaryPath("missing.mid"), out}, "cannot open"},
      {{"render", ProbeModulePath(), demo, folder.File("no/such/dir/x.wav")}, "cannot write"},
      {{"startup", ProbeModulePath(), "--instances", "0"}, "--instances needs"},
      {{"startup", BinaryPath("missing.so")}, "cannot load"},
  };
  for (const auto& c : cases) {
    CliRun run = Z8host(c.args);
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, c.message)) << c.message << "\n" << run.output;
  }
}

// The figures that the startup benchmark reads, each line once.
TEST(Z8hostCli, StartupPrintsTheTimesAndTheMemory) {
  CliRun run = Z8host({"startup", ProbeModulePath(), "--instances", "3"});
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* line : {"load: ", "first instance: ", "later instance: ", "(median of 3)\n",
                           "rss: ", " KiB with 4\n"})
    EXPECT_TRUE(Contains(run.output, line)) << line << "\n" << run.output;
}

TEST(Z8hostCli, BenchQuickPrintsEveryScenario) {
  CliRun run = Z8host({"bench", ProbeModulePath(), "--quick", "--seconds", "0.02"});
  ASSERT_EQ(run.status, 0) << run.output;
  int rows = 0;
  for (size_t at = 0; (at = run.output.find("x ", at)) != std::string::npos; ++at) ++rows;
  EXPECT_EQ(rows, 2 * 3 * 3 * 3) << run.output;  // patches x voices x blocks x rates
  EXPECT_TRUE(Contains(run.output, "ns/voice-sample"));
}

// A second instance loaded with a variable set renders every scenario beside the first.
TEST(Z8hostCli, BenchAlsoEnvPrintsBothInstancesOnEveryRow) {
  CliRun run = Z8host(
      {"bench", ProbeModulePath(), "--quick", "--seconds", "0.02", "--also-env", "PROBE_X=1"});
  ASSERT_EQ(run.status, 0) << run.output;
  int rows = 0;
  for (size_t at = 0; (at = run.output.find("[PROBE_X=1] ", at)) != std::string::npos; ++at) {
    ++rows;
  }
  EXPECT_EQ(rows, 1 + 2 * 3 * 3 * 3) << run.output;  // the heading and every scenario
}

}  // namespace

// The module installed as a user installs it, with its factory bank beside it in Zel88fx.
std::string InstallModule(const ScratchFolder& folder) {
  const std::string module =
      folder.File(std::filesystem::path(Zel88ModulePath()).filename().string());
  std::filesystem::create_directories(folder.File("Zel88fx"));
  std::filesystem::copy_file(Zel88ModulePath(), module);
  std::filesystem::copy_file(BinaryPath("def.z8a"), folder.File("Zel88fx/def.z8a"));
  return module;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// With the report of another build's module in ZEL88_REFERENCE_INFO (the Linux module's, when
// the Windows tests run), z8host info of this one reports the same, line for line, but for the
// module's path and, while this build has no editor window, the editor flag.
TEST(Z8hostCli, InfoMatchesTheReference) {
  const char* reference = getenv("ZEL88_REFERENCE_INFO");
  if (!reference || !*reference) GTEST_SKIP() << "no reference report given";
  ScratchFolder folder;
  CliRun run = Z8host({"info", InstallModule(folder)});
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(reference, std::ios::binary);
  std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> want = Lines(expected), got = Lines(run.output);
  ASSERT_EQ(got.size(), want.size()) << run.output;
  auto withoutEditor = [](const std::string& line) {
    return std::strtol(line.c_str() + 7, nullptr, 16) & ~long{effFlagsHasEditor};
  };
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i].rfind("module: ", 0) == 0) continue;
    if (got[i].rfind("flags: ", 0) == 0 && want[i].rfind("flags: ", 0) == 0)
      EXPECT_EQ(withoutEditor(got[i]), withoutEditor(want[i])) << got[i] << " / " << want[i];
    else
      EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  }
}

// With a reference render of the demo piece in ZEL88_REFERENCE_RENDER (the Linux module's, when
// the Windows tests run), the module installed with its factory bank renders the same samples
// through z8host: the same bits, or at most a last-bit difference of a C runtime function, far
// below -120 dBFS.
TEST(Z8hostCli, RenderMatchesTheReference) {
  const char* reference = getenv("ZEL88_REFERENCE_RENDER");
  if (!reference || !*reference) GTEST_SKIP() << "no reference render given";
  ScratchFolder folder;
  CliRun run = Z8host(
      {"render", InstallModule(folder), SourcePath("demo/demo.mid"), folder.File("out.wav")});
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<float> left, right, refLeft, refRight;
  int32_t rate = 0, refRate = 0;
  std::string error;
  ASSERT_TRUE(ReadWavFile(folder.File("out.wav"), &left, &right, &rate, &error)) << error;
  ASSERT_TRUE(ReadWavFile(reference, &refLeft, &refRight, &refRate, &error)) << error;
  ASSERT_EQ(rate, refRate);
  ASSERT_EQ(left.size(), refLeft.size());
  size_t differing = 0;
  float largest = 0.0f, peak = 0.0f;
  for (size_t i = 0; i < left.size(); ++i) {
    for (auto [a, b] : {std::pair{left[i], refLeft[i]}, std::pair{right[i], refRight[i]}}) {
      if (std::memcmp(&a, &b, sizeof a) != 0) ++differing;
      largest = std::max(largest, std::fabs(a - b));
      peak = std::max(peak, std::fabs(b));
    }
  }
  EXPECT_GT(peak, 0.1f) << "the reference is silent: the factory bank wasn't loaded";
  if (differing) {
    const double dbfs = 20.0 * std::log10(largest);
    std::printf("%zu of %zu samples differ from the reference, by at most %.1f dBFS\n", differing,
                2 * left.size(), dbfs);
    EXPECT_LT(dbfs, -120.0);
  }
}
