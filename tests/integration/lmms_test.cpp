// The 32-bit ZEL-88.dll in LMMS, a real Windows host: Debian's i386 LMMS runs Windows plug-ins
// on a VeSTige track through its plug-in server under Wine (in the Windows build's prefix; the
// server needs an X display even to render). A project plays two notes; its render is audible
// and as loud as the Linux module on the same notes (LMMS runs a few blocks before the song
// starts, so the loudness is compared, not the samples), and a project that holds an edited
// sound, as LMMS saves the plug-in's state, renders that sound. In LMMS's window, with the
// editor embedded in it, a window over the editor goes away and no pixel of the editor stays
// as it was under that window. The Windows build is the one
// that ZEL88_WINDOWS_BUILD names (the 32-bit build's tests run this test of the Linux build so);
// skipped without it, an X display, or LMMS and its plug-in server.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "loader/render.h"
#include "module_fixture.h"
#include "show_run.h"

// Last: Xlib's macros (None, Bool) would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

// The screen's pixels in a rectangle, 0xRRGGBB, rows from the top.
std::vector<uint32_t> ScreenPixels(Display* display, int x, int y, int width, int height) {
  std::vector<uint32_t> pixels;
  XImage* image =
      XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) pixels.push_back(XGetPixel(image, i, j) & 0xFFFFFF);
  XDestroyImage(image);
  return pixels;
}

// The window of the Windows plug-in server's editor (the Wine window in LMMS's container),
// searched from `window` down; 0 when there is none.
Window FindServerWindow(Display* display, Window window) {
  XClassHint hint = {};
  if (XGetClassHint(display, window, &hint)) {
    const bool server = hint.res_class && std::string(hint.res_class) == "remotevstplugin.exe";
    XFree(hint.res_name);
    XFree(hint.res_class);
    if (server) return window;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) found = FindServerWindow(display, children[i]);
  if (children) XFree(children);
  return found;
}

size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  size_t n = a.size() == b.size() ? 0 : std::max(a.size(), b.size());
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
  return n;
}

// Waits until the rectangle's pixels stay the same for a fifth of a second (at most 5 s).
std::vector<uint32_t> SettledPixels(Display* display, int x, int y, int width, int height) {
  std::vector<uint32_t> last = ScreenPixels(display, x, y, width, height);
  for (int i = 0; i < 25; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<uint32_t> now = ScreenPixels(display, x, y, width, height);
    if (now == last) return now;
    last = std::move(now);
  }
  return last;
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

  // Writes a project of one VeSTige track on the DLL, its element with the attributes.
  std::string WriteProject(const std::string& attributes) {
    const std::string vestige =
        "<vestige plugin=\"" + scratch.File("vst/ZEL-88.dll") + "\"" + attributes + "/>";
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
    return project;
  }

  // LMMS's environment: its settings in the test's home, Wine in the Windows build's prefix.
  std::string Environment() const {
    return "cd " + Quoted(scratch.Path()) + " && HOME=" + Quoted(scratch.File("home")) +
           " WINEPREFIX=" + Quoted(windowsBuild + "/wine-prefix") +
           " WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ";
  }

  // Renders a project whose VeSTige element has the plug-in's saved state (when given, in the
  // attributes LMMS writes) with LMMS and reads the render.
  void LmmsRender(const std::string& state, std::vector<float>* left, std::vector<float>* right) {
    const std::string project =
        WriteProject(state.empty() ? "" : " chunk=\"" + state + "\" program=\"0\"");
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

// LMMS's window opens the project with the editor shown, embedded (LMMS's settings say that it
// is set up, with no sound device); a window is put over the editor and taken away again.
TEST_F(LmmsProject, EmbeddedEditorIsPaintedAgainWhereAWindowOverItWent) {
  std::ofstream(scratch.File("home/.lmmsrc.xml"))
      << "<?xml version=\"1.0\"?>\n<!DOCTYPE lmmsrc>\n<lmmsrc version=\"1.0\">\n"
         "<app configured=\"1\" nommpz=\"1\" nomsgaftersetup=\"1\" disablebackup=\"1\" "
         "openlastproject=\"0\"/>\n"
         "<paths workingdir=\""
      << scratch.File("home/lmms/")
      << "\"/>\n"
         "<mixer audiodev=\"Dummy (no sound output)\" mididev=\"Dummy MIDI driver\"/>\n"
         "<ui enableautosave=\"0\"/>\n</lmmsrc>\n";
  fs::create_directories(scratch.File("home/lmms"));
  const std::string project = WriteProject(" guivisible=\"1\"");
  const pid_t lmms = fork();
  ASSERT_GE(lmms, 0);
  if (lmms == 0) {
    const std::string command =
        Environment() + "exec " + kLmms + " --allowroot " + Quoted(project) + " >/dev/null 2>&1";
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  struct EndLmms {
    pid_t pid;
    std::string prefix;
    ~EndLmms() {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      RunCommand("WINEPREFIX=" + Quoted(prefix) + " wineserver -k");  // the plug-in server
    }
  } end{lmms, windowsBuild + "/wine-prefix"};
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  Window editor = 0;
  for (int i = 0; i < 150 && !editor; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    editor = FindServerWindow(display, DefaultRootWindow(display));
  }
  ASSERT_NE(editor, 0u) << "LMMS showed no editor";
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, editor, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  constexpr int kWidth = 760, kHeight = 370;
  const std::vector<uint32_t> before = SettledPixels(display, x, y, kWidth, kHeight);
  XSetWindowAttributes attributes = {};
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
  const Window cover = XCreateWindow(display, DefaultRootWindow(display), x + 100, y + 100, 200,
                                     100, 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, cover);
  XSync(display, False);
  const std::vector<uint32_t> covered = SettledPixels(display, x, y, kWidth, kHeight);
  XDestroyWindow(display, cover);
  XSync(display, False);
  const std::vector<uint32_t> after = SettledPixels(display, x, y, kWidth, kHeight);
  XCloseDisplay(display);
  ASSERT_GT(Differing(before, covered), 10000u) << "the window did not cover the editor";
  EXPECT_EQ(Differing(before, after), 0u) << "pixels of the editor stayed as they were covered";
}

}  // namespace
