// The 32-bit ZEL-88.dll in LMMS, a real Windows host: Debian's i386 LMMS runs Windows plug-ins
// on a VeSTige track through its plug-in server under Wine (in the Windows build's prefix; the
// server needs an X display even to render). A project plays two notes; its render is audible
// and as loud as the Linux module on the same notes (LMMS runs a few blocks before the song
// starts, so the loudness is compared, not the samples), and a project that holds an edited
// sound, as LMMS saves the plug-in's state, renders that sound. The Windows build is the one
// that ZEL88_WINDOWS_BUILD names (the 32-bit build's tests run this test of the Linux build so);
// skipped without it, an X display, or LMMS and its plug-in server.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "loader/render.h"
#include "module_fixture.h"
#include "show_run.h"

namespace {

namespace fs = std::filesystem;

const std::string kLmms = "/usr/bin/lmms";
const std::string kServer = "/usr/lib/i386-linux-gnu/lmms/RemoteVstPlugin.exe.so";
constexpr int32_t kRate = 44100;
// Two notes of half a bar at 120 beats per minute: a second. LMMS hands its keys to the plug-in
// as MIDI note numbers, at the velocity of the note's volume (100) over the track's base (127).
constexpr int32_t kNotes[] = {57, 61};
constexpr int64_t kNoteFrames = kRate;
constexpr double kLoudnessSeconds = 0.9;
const std::map<int32_t, float> kEdit = {{10, 0.1f}, {11, 0.1f}};  // Mx OscA, Mx OscB

std::string Base64(const std::vector<unsigned char>& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t n = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    text += kDigits[(n >> 18) & 63];
    text += kDigits[(n >> 12) & 63];
    text += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return text;
}

// The RMS level in dBFS of both channels over the first kLoudnessSeconds after the first
// sample that is not silence; -inf for silence.
double Loudness(const std::vector<float>& left, const std::vector<float>& right) {
  size_t onset = 0;
  while (onset < left.size() && std::fabs(left[onset]) < 1e-4f && std::fabs(right[onset]) < 1e-4f)
    ++onset;
  const size_t end = std::min(left.size(), onset + static_cast<size_t>(kLoudnessSeconds * kRate));
  if (end <= onset) return -INFINITY;
  double sum = 0.0;
  for (size_t i = onset; i < end; ++i)
    sum += double(left[i]) * left[i] + double(right[i]) * right[i];
  return 10.0 * std::log10(sum / (2.0 * (end - onset)));
}

class LmmsProject : public ModuleFixture {
 protected:
  void SetUp() override {
    const char* build = std::getenv("ZEL88_WINDOWS_BUILD");
    if (!build || !*build) GTEST_SKIP() << "no Windows build named (the 32-bit build runs this)";
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    for (const std::string& program : {kLmms, kServer})
      if (!FileExists(program)) GTEST_SKIP() << "LMMS is not installed: no " << program;
    windowsBuild = build;
    ASSERT_TRUE(FileExists(windowsBuild + "/ZEL-88.dll"));
    for (const char* folder : {"vst/Zel88fx", "linux/Zel88fx", "home"})
      fs::create_directories(scratch.File(folder));
    fs::copy_file(windowsBuild + "/ZEL-88.dll", scratch.File("vst/ZEL-88.dll"));
    fs::copy_file(windowsBuild + "/def.z8a", scratch.File("vst/Zel88fx/def.z8a"));
    fs::copy_file(Zel88ModulePath(), scratch.File("linux/ZEL-88.so"));
    fs::copy_file(BinaryPath("def.z8a"), scratch.File("linux/Zel88fx/def.z8a"));
  }

  // The Linux module's render of the notes by a new instance, with the parameters set first;
  // with `state`, the instance's whole state afterwards (the bank chunk, as LMMS saves it).
  RenderResult LinuxRender(const std::map<int32_t, float>& parameters = {},
                           std::string* state = nullptr) {
    std::unique_ptr<PluginInstance> instance = Open(scratch.File("linux/ZEL-88.so"));
    if (!instance) return {};
    instance->SetSampleRate(kRate);
    instance->Resume();
    for (const auto& [index, value] : parameters) instance->SetParameter(index, value);
    std::vector<RenderEvent> events;
    for (int32_t note : kNotes) events.push_back({0, 0x90, static_cast<uint8_t>(note), 127});
    for (int32_t note : kNotes)
      events.push_back({kNoteFrames, 0x80, static_cast<uint8_t>(note), 0});
    RenderResult result = RenderEvents(*instance, events, 2 * kNoteFrames, 256);
    if (state) {
      void* data = nullptr;
      const intptr_t size = instance->Dispatch(effGetChunk, 0, 0, &data);
      const auto* bytes = static_cast<const unsigned char*>(data);
      *state = data && size > 0 ? Base64(std::vector<unsigned char>(bytes, bytes + size)) : "";
    }
    return result;
  }

  // Writes a project of one VeSTige track on the DLL (with the plug-in's saved state, when
  // given, in the attributes LMMS writes), renders it with LMMS and reads the render.
  void LmmsRender(const std::string& state, std::vector<float>* left, std::vector<float>* right) {
    std::string vestige = "<vestige plugin=\"" + scratch.File("vst/ZEL-88.dll") + "\"";
    if (!state.empty()) vestige += " chunk=\"" + state + "\" program=\"0\"";
    vestige += "/>";
    std::string notes;
    for (int32_t note : kNotes)
      notes +=
          "<note pan=\"0\" key=\"" + std::to_string(note) + "\" vol=\"100\" pos=\"0\" len=\"96\"/>";
    const std::string project = scratch.File("zel88.mmp");
    std::ofstream(project)
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE lmms-project>\n"
           "<lmms-project version=\"1.0\" creator=\"LMMS\" creatorversion=\"1.2.2\" "
           "type=\"song\">\n"
           "<head timesig_numerator=\"4\" mastervol=\"100\" timesig_denominator=\"4\" "
           "bpm=\"120\" masterpitch=\"0\"/>\n"
           "<song><trackcontainer type=\"song\">\n"
           "<track muted=\"0\" type=\"0\" name=\"Zel-88\" solo=\"0\">\n"
           "<instrumenttrack pan=\"0\" fxch=\"0\" usemasterpitch=\"1\" pitchrange=\"1\" "
           "basenote=\"57\" vol=\"100\" pitch=\"0\">\n"
           "<instrument name=\"vestige\">"
        << vestige
        << "</instrument>\n"
           "<midiport basevelocity=\"127\" inputcontroller=\"0\" outputcontroller=\"0\" "
           "fixedinputvelocity=\"-1\" fixedoutputvelocity=\"-1\" fixedoutputnote=\"-1\" "
           "outputprogram=\"1\" writable=\"0\" readable=\"0\" inputchannel=\"0\" "
           "outputchannel=\"1\"/>\n"
           "</instrumenttrack>\n"
           "<pattern steps=\"16\" muted=\"0\" type=\"1\" name=\"\" pos=\"0\" len=\"192\">"
        << notes << "</pattern>\n</track>\n</trackcontainer></song>\n</lmms-project>\n";
    const std::string out = scratch.File("zel88.wav");
    ShowRun run =
        RunCommand("cd " + Quoted(scratch.Path()) + " && HOME=" + Quoted(scratch.File("home")) +
                   " WINEPREFIX=" + Quoted(windowsBuild + "/wine-prefix") +
                   " WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= timeout 180 " + kLmms +
                   " --allowroot render " + Quoted(project) + " -o " + Quoted(out) + " -f wav -a");
    ASSERT_EQ(run.status, 0) << run.output;
    int32_t rate = 0;
    std::string error;
    ASSERT_TRUE(ReadWavFile(out, left, right, &rate, &error)) << error << "\n" << run.output;
    ASSERT_EQ(rate, kRate);
  }

  std::string windowsBuild;
};

TEST_F(LmmsProject, RendersTheNotesAudiblyAndAsLoudAsTheLinuxModule) {
  const RenderResult linux = LinuxRender();
  std::vector<float> left, right;
  LmmsRender("", &left, &right);
  const double linuxDb = Loudness(linux.left, linux.right), lmmsDb = Loudness(left, right);
  EXPECT_GT(lmmsDb, -40.0) << "LMMS's render is silent or nearly so";
  EXPECT_NEAR(lmmsDb, linuxDb, 1.0) << "dBFS of LMMS's render and of the Linux module's";
}

TEST_F(LmmsProject, ProjectWithAnEditedSoundRendersThatSound) {
  const RenderResult plain = LinuxRender();
  const double plainDb = Loudness(plain.left, plain.right);
  std::string state;
  const RenderResult edited = LinuxRender(kEdit, &state);
  const double editedDb = Loudness(edited.left, edited.right);
  ASSERT_FALSE(state.empty());
  ASSERT_LT(editedDb, plainDb - 6.0) << "the edit is not one that the loudness shows";
  std::vector<float> left, right;
  LmmsRender(state, &left, &right);
  EXPECT_NEAR(Loudness(left, right), editedDb, 1.0) << "LMMS did not restore the edited sound";
}

}  // namespace
