// Zel-88 in Ardour 7, headless: Ardour's scanner indexes the built module from a VST folder of
// the test's own, a session made through Ardour's Lua interpreter plays it as the instrument of a
// MIDI track made as Ardour makes it by default (strict I/O), Ardour's exporter renders the
// session, and the reopened session gives the plug-in back its state. Skipped where Ardour is
// not installed, and in the sanitizer build (a host without the sanitizer runtime cannot load
// a module built with it).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "module_fixture.h"
#include "platform/spawn.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZEL88_SANITIZED_MODULE 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZEL88_SANITIZED_MODULE 1
#endif

namespace {

namespace fs = std::filesystem;

const std::string kArdourLibs = "/usr/lib/ardour7";
const std::string kScanner = kArdourLibs + "/ardour-vst-scanner";
const std::string kLua = "/usr/bin/ardour7-lua";
const std::string kExport = "/usr/bin/ardour7-export";
constexpr const char* kStepTimeout = "120";  // seconds for one Ardour program
constexpr int32_t kProgram = 5;
const std::map<int32_t, float> kMoves = {{14, 0.75f}, {15, 0.3f}};  // Flt Cut, Flt Res
constexpr const char* kSessionName = "zel88";

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The plug-in's chunk element of a saved session ("" when there is none).
std::string ChunkOf(const std::string& sessionFile) {
  const std::string text = ReadText(sessionFile);
  const size_t start = text.find("<chunk ");
  const size_t end = text.find("</chunk>", start);
  return start == std::string::npos || end == std::string::npos ? ""
                                                                : text.substr(start, end - start);
}

// The lines of the output that start with the word, without it.
std::vector<std::string> LinesOf(const std::string& output, const std::string& word) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(word + " ", 0) == 0) lines.push_back(line.substr(word.size() + 1));
  return lines;
}

class ArdourSessionTest : public ModuleFixture {
 protected:
  void SetUp() override {
    for (const std::string& program : {kScanner, kLua, kExport})
      if (!FileExists(program)) GTEST_SKIP() << "Ardour 7 is not installed: no " << program;
#ifdef ZEL88_SANITIZED_MODULE
    GTEST_SKIP() << "the module is built with the sanitizers, whose runtime Ardour does not load";
#endif
    ASSERT_TRUE(Load());
    fs::create_directories(scratch.File("home"));
    fs::create_directories(vstFolder + "/Zel88fx");
    fs::copy_file(Zel88ModulePath(), module);
    fs::copy_file(BinaryPath("def.z8a"), vstFolder + "/Zel88fx/def.z8a");
    // Ardour trusts its scan cache only when the cache is newer, in whole seconds, than the
    // module; a module copied in the same second would be scanned again inside the session.
    fs::last_write_time(module, fs::file_time_type::clock::now() - std::chrono::minutes(1));
    // The dummy audio back end, which Ardour hides unless told otherwise.
    fs::create_directories(scratch.File("ardour7"));
    std::ofstream(scratch.File("ardour7/config"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Ardour><Config>"
           "<Option name=\"hide-dummy-backend\" value=\"0\"/></Config></Ardour>\n";
  }

  // Runs one Ardour program to its end; answers its standard output, with a failure when it
  // does not end with status 0.
  std::string Run(std::vector<std::string> argv) {
    argv.insert(argv.begin(), {"timeout", kStepTimeout});
    const auto run = platform::RunAndCapture(argv);
    if (!run) {
      ADD_FAILURE() << "cannot start " << argv[2];
      return "";
    }
    EXPECT_EQ(run->exitCode, 0) << argv[2] << " failed:\n" << run->output;
    return run->output;
  }

  std::string Lua(const std::string& script) {
    return Run({kLua, SourcePath("tests/integration/ardour/" + script)});
  }

  const std::string vstFolder = scratch.File("vst");
  const std::string module = vstFolder + "/ZEL-88.so";
  const std::string sessionFolder = scratch.File("session");
  ScopedEnv home{"HOME", scratch.File("home")};
  ScopedEnv cache{"XDG_CACHE_HOME", scratch.File("cache")};
  ScopedEnv vstPath{"LXVST_PATH", vstFolder};
  ScopedEnv sessionFolderEnv{"ZEL88_SESSION_FOLDER", sessionFolder};
  ScopedEnv sessionNameEnv{"ZEL88_SESSION_NAME", kSessionName};
};

TEST_F(ArdourSessionTest, PlaysAsAnInstrumentAndKeepsItsState) {
  {
    ScopedEnv libraries{"LD_LIBRARY_PATH", kArdourLibs};
    Run({kScanner, "-f", module});
  }
  bool indexedAsInstrument = false;
  for (const auto& entry : fs::recursive_directory_iterator(scratch.File("cache/ardour7")))
    if (entry.path().extension() == ".v2i")
      indexedAsInstrument |=
          ReadText(entry.path()).find("is_instrument=\"1\"") != std::string::npos;
  EXPECT_TRUE(indexedAsInstrument) << "Ardour's scan cache does not list an instrument";

  std::string moves;
  for (const auto& [index, value] : kMoves)
    moves += std::to_string(index) + "=" + std::to_string(value) + ",";
  std::string created;
  {
    ScopedEnv program{"ZEL88_PROGRAM", std::to_string(kProgram)};
    ScopedEnv moved{"ZEL88_MOVES", moves};
    created = Lua("create_session.lua");
  }

  // What Ardour shows for each parameter: the plug-in's name, the range 0..1, a switch as a
  // toggle.
  const std::vector<std::string> shown = LinesOf(created, "param");
  ASSERT_EQ(shown.size(), static_cast<size_t>(plugin.Effect()->numParams)) << created;
  for (const std::string& line : shown) {
    std::istringstream in(line);
    int32_t index = -1, toggled = -1;
    float lower = -1.0f, upper = -1.0f;
    std::string name;
    in >> index >> lower >> upper >> toggled >> std::ws;
    std::getline(in, name);
    SCOPED_TRACE(line);
    VstParameterProperties properties{};
    const bool isSwitch = plugin.ParameterProperties(index, &properties) &&
                          (properties.flags & kVstParameterIsSwitch) != 0;
    EXPECT_EQ(name, plugin.ParameterName(index));
    EXPECT_EQ(lower, 0.0f);
    EXPECT_EQ(upper, 1.0f);
    EXPECT_EQ(toggled, isSwitch ? 1 : 0);
  }

  const std::string wav = scratch.File("session.wav");
  Run({kExport, "-b", "float", "-o", wav, sessionFolder, kSessionName});
  std::vector<float> left, right;
  int32_t rate = 0;
  std::string error;
  ASSERT_TRUE(ReadWavFile(wav, &left, &right, &rate, &error)) << error;
  EXPECT_EQ(rate, 48000);
  EXPECT_EQ(left.size(), 120000u);  // the session range: four beats at 120 BPM and a tail
  for (const std::vector<float>* channel : {&left, &right}) {
    float peak = 0.0f;
    bool finite = true;
    for (float v : *channel) {
      finite = finite && std::isfinite(v);
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_TRUE(finite);
    EXPECT_GT(peak, 0.001f) << "silent channel";
    EXPECT_LT(peak, 1.0f) << "clipped channel";
  }

  // Reopened, the plug-in has its program, its moved parameters and the same chunk.
  const std::string reopened = Lua("reopen_session.lua");
  std::map<int32_t, float> values;
  for (const std::string& line : LinesOf(reopened, "value")) {
    std::istringstream in(line);
    int32_t index = -1;
    float value = 0.0f;
    in >> index >> value;
    values[index] = value;
  }
  for (const auto& [index, value] : kMoves) EXPECT_NEAR(values[index], value, 1e-6f) << index;
  const std::string saved = ChunkOf(sessionFolder + "/" + kSessionName + ".ardour");
  const std::string again = ChunkOf(sessionFolder + "/reopened.ardour");
  EXPECT_EQ(saved.rfind("<chunk program=\"" + std::to_string(kProgram) + "\">", 0), 0u)
      << saved.substr(0, 40);
  EXPECT_GT(saved.size(), 1000u);
  EXPECT_EQ(again, saved);
}

}  // namespace
