// The editor of ZEL-88.dll in a host's window, driven by the window messages Windows sends: a
// knob drag, a switch click, an on-screen key, the preset menu and typing a program name reach
// the plug-in; Alt held while the keyboard focus is elsewhere counts, and a dialog opened by a
// click has the mouse; opening and closing leaves no window, window class or GUI object behind,
// and neither does destroying the plug-in while its editor is open.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

#include "editor/layout_keys.h"
#include "integration/module_fixture.h"
#include "loader/win32/host_window.h"

namespace {

constexpr char kFrameClass[] = "Zel88Frame";

// The process's GDI and USER object counts. Wine answers 0 for both; there the highest handle
// slots that the next 256 GDI objects and the next 256 USER objects take stand in for them:
// Wine hands out the free slots below its highest used one first, so every object kept pushes
// that slot up by one.
struct GuiObjects {
  DWORD gdi = 0, user = 0;
  uint16_t highestNextGdiSlot = 0, highestNextUserSlot = 0;
  bool operator==(const GuiObjects& o) const {
    return gdi == o.gdi && user == o.user && highestNextGdiSlot == o.highestNextGdiSlot &&
           highestNextUserSlot == o.highestNextUserSlot;
  }
};

template <typename Handle, typename Make, typename Free>
uint16_t HighestNextSlot(Make make, Free free) {
  std::vector<Handle> made;
  for (int i = 0; i < 256; ++i) made.push_back(make());
  uint16_t highest = 0;
  for (Handle h : made)
    highest = std::max(highest, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(h)));
  // Freed in reverse, the free slots are in their old order again.
  for (auto h = made.rbegin(); h != made.rend(); ++h) free(*h);
  return highest;
}

GuiObjects CountGuiObjects() {
  GuiObjects counts;
  counts.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  counts.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  if (counts.gdi == 0 && counts.user == 0) {
    counts.highestNextGdiSlot = HighestNextSlot<HBRUSH>([] { return CreateSolidBrush(0); },
                                                        [](HBRUSH b) { DeleteObject(b); });
    counts.highestNextUserSlot =
        HighestNextSlot<HMENU>(&CreatePopupMenu, [](HMENU m) { DestroyMenu(m); });
  }
  return counts;
}

bool FrameClassExists() {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  HMODULE module = GetModuleHandleA("ZEL-88.dll");
  return module && GetClassInfoExA(module, kFrameClass, &wc);
}

class WindowsEditor : public ::testing::Test {
 protected:
  // One host window for every test: Wine takes seconds to let a top-level window go when no
  // window manager answers.
  static void SetUpTestSuite() { window = new HostWindow("editor test", 760, 370); }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }

  void SetUp() override {
    ASSERT_NE(window->Handle(), nullptr);
    window->Resize(760, 370);
    std::string error;
    ASSERT_TRUE(plugin.Load(Zel88ModulePath(), &error)) << error;
    plugin.Resume();
    ASSERT_TRUE(Open());
  }

  void TearDown() override {
    if (plugin.Loaded()) Close();
    plugin.Unload();
  }

  bool Open() {
    if (plugin.Dispatch(effEditOpen, 0, 0, window->Handle()) == 0) return false;
    editor = window->EditorChild();
    Idle();
    return editor != nullptr;
  }

  void Close() {
    plugin.Dispatch(effEditClose);
    editor = nullptr;
    HostWindow::PumpMessages();
  }

  // The host's loop: queued messages, then the editor's idle.
  void Idle(int passes = 3) {
    for (int i = 0; i < passes; ++i) {
      HostWindow::PumpMessages();
      plugin.Dispatch(effEditIdle);
    }
  }

  void Post(UINT message, WPARAM wParam, int32_t x, int32_t y) {
    PostMessageA(editor, message, wParam, MAKELPARAM(x, y));
  }

  // A left-button press at (x, y), moves to each point of path with the button held, the
  // release at the last point; then the host's loop runs them.
  void Drag(int32_t x, int32_t y, const std::vector<POINT>& path = {}) {
    Post(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    for (const POINT& p : path) Post(WM_MOUSEMOVE, MK_LBUTTON, p.x, p.y);
    const POINT end = path.empty() ? POINT{x, y} : path.back();
    Post(WM_LBUTTONUP, 0, end.x, end.y);
    Idle();
  }

  static HostWindow* window;
  PluginInstance plugin;
  HWND editor = nullptr;
};

HostWindow* WindowsEditor::window = nullptr;

TEST_F(WindowsEditor, IsAChildWindowOfTheFrameClassAtThePanelSize) {
  char name[64] = {};
  GetClassNameA(editor, name, sizeof name);
  EXPECT_STREQ(name, kFrameClass);
  EXPECT_TRUE(GetWindowLongA(editor, GWL_STYLE) & WS_CHILD);
  RECT r = {};
  GetClientRect(editor, &r);
  EXPECT_EQ(r.right, 760);
  EXPECT_EQ(r.bottom, 370);
}

TEST_F(WindowsEditor, KnobDragAndSwitchClickSetTheirParameters) {
  // Cutoff (tag 14, its knob at 443, 24): 30 pixels of a 150-pixel linear drag, up or down.
  const float cutoff = plugin.GetParameter(14);
  const int32_t dy = cutoff > 0.5f ? 30 : -30;
  Drag(455, 35, {{455, 35 + dy / 2}, {455, 35 + dy}});
  EXPECT_NEAR(plugin.GetParameter(14), cutoff - dy / 150.0f, 0.01f);
  // Delay on (tag 30, its switch at 608, 114) toggles on a click.
  const float delayOn = plugin.GetParameter(30);
  Drag(614, 122);
  EXPECT_EQ(plugin.GetParameter(30), delayOn != 0.0f ? 0.0f : 1.0f);
}

TEST_F(WindowsEditor, OnScreenKeyPlaysItsNote) {
  // The lower part of middle C (note 60, octave 5 of the keyboard's octaves from 3), held while
  // an audio thread renders; that thread lets the key go.
  const Z8KeyPosition& c = kKeyPositions[KeyPositionIndex(0, false)];
  const int32_t x = c.x + 2 * kKeyOctaveWidth + 9, y = c.y + 20;
  float peak = 0;
  std::thread audio([&] {
    Sleep(200);
    std::vector<float> left(512), right(512);
    float* outputs[2] = {left.data(), right.data()};
    for (int block = 0; block < 8; ++block) {
      plugin.ProcessBlock({}, 512, outputs);
      for (float s : left) peak = std::max(peak, std::fabs(s));
    }
    Post(WM_LBUTTONUP, 0, x, y);
  });
  Post(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
  Idle();
  audio.join();
  EXPECT_GT(peak, 0.0f) << "the note sounds while the key is held";
  std::vector<float> left(512), right(512);
  float* outputs[2] = {left.data(), right.data()};
  plugin.ProcessBlock({}, 512, outputs);
  const HostRecord record = plugin.Host().Record();
  ASSERT_EQ(record.midiOut.size(), 2u);
  EXPECT_EQ(record.midiOut[0].bytes[0], 0x90);
  EXPECT_EQ(record.midiOut[0].bytes[1], 60);
  EXPECT_GT(record.midiOut[0].bytes[2], 0);
  EXPECT_EQ(record.midiOut[1].bytes[1], 60);
  EXPECT_EQ(record.midiOut[1].bytes[2], 0);
}

TEST_F(WindowsEditor, PresetMenuChoosesAProgramOfTheBank) {
  // The menu (279, 157 .. 288, 171) opens on the press; the keys choose its third entry.
  Post(WM_LBUTTONDOWN, MK_LBUTTON, 283, 164);
  for (int i = 0; i < 3; ++i) PostMessageA(editor, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(editor, WM_KEYDOWN, VK_RETURN, 0);
  Idle();
  EXPECT_EQ(plugin.Program(), 2);
}

TEST_F(WindowsEditor, TypedNameBecomesTheProgramNameOnReturnOrFocusLoss) {
  for (bool byReturn : {true, false}) {
    SCOPED_TRACE(byReturn ? "Return" : "focus to the host's window");
    // A click in the name field (450, 156 .. 580, 170) starts the edit with the keyboard focus.
    Drag(515, 163);
    EXPECT_EQ(GetFocus(), editor);
    for (int i = 0; i < 30; ++i) PostMessageA(editor, WM_KEYDOWN, VK_BACK, 0);
    const std::string name = byReturn ? "Brass" : "Strings";
    for (char ch : name) PostMessageA(editor, WM_CHAR, ch, 0);
    if (byReturn) PostMessageA(editor, WM_KEYDOWN, VK_RETURN, 0);
    Idle();
    if (!byReturn) {
      SetFocus(window->Handle());
      Idle();
    }
    EXPECT_EQ(plugin.ProgramName(), name);
    EXPECT_NE(GetFocus(), editor) << "the edit gives the keyboard back";
  }
}

TEST_F(WindowsEditor, ArrowKeysInItsWindowStepThroughThePrograms) {
  PostMessageA(editor, WM_KEYDOWN, VK_RIGHT, 0);
  PostMessageA(editor, WM_KEYDOWN, VK_DOWN, 0);
  Idle();
  EXPECT_EQ(plugin.Program(), 9);
}

// A window of its own thread that holds the keyboard focus, as a host's window (or another
// process's) does while the user clicks the editor: the keys go there, and it swallows them.
class FocusElsewhere {
 public:
  FocusElsewhere() {
    thread = std::thread([this] {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = &Swallow;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "zel88 focus elsewhere";
      RegisterClassA(&wc);
      window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 800, 0, 50, 50,
                               nullptr, nullptr, wc.hInstance, nullptr);
      SetForegroundWindow(window);
      SetFocus(window);
      threadId = GetCurrentThreadId();
      ready = true;
      MSG msg;
      while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
      DestroyWindow(window);
      UnregisterClassA(wc.lpszClassName, wc.hInstance);
    });
    while (!ready) Sleep(10);
  }
  ~FocusElsewhere() {
    PostThreadMessageA(threadId, WM_QUIT, 0, 0);
    thread.join();
  }

 private:
  static LRESULT CALLBACK Swallow(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m >= WM_KEYFIRST && m <= WM_KEYLAST) return 0;
    return DefWindowProcA(w, m, wp, lp);
  }

  std::thread thread;
  HWND window = nullptr;
  DWORD threadId = 0;
  std::atomic<bool> ready{false};
};

// The first visible dialog of the thread other than `except`.
struct DialogSearch {
  HWND except = nullptr;
  HWND found = nullptr;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM search) {
  auto* s = reinterpret_cast<DialogSearch*>(search);
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  if (window == s->except || std::string(name) != "#32770" || !IsWindowVisible(window)) return TRUE;
  s->found = window;
  return FALSE;
}

HWND WaitForDialog(DWORD thread, HWND except = nullptr) {
  DialogSearch search{except};
  for (int i = 0; i < 400 && !search.found; ++i) {
    Sleep(25);
    EnumThreadWindows(thread, &FindDialog, reinterpret_cast<LPARAM>(&search));
  }
  return search.found;
}

HWND CaptureOf(DWORD thread) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(thread, &info) ? info.hwndCapture : reinterpret_cast<HWND>(-1);
}

// Alt held on the keyboard while another thread's window has the keyboard focus, and a click on
// the left logo: the tuning file's dialog opens; the file chosen there is no tuning file, and
// the box that says so opens. While either is up the editor holds no mouse capture.
TEST_F(WindowsEditor, AltClickOnTheLeftLogoOpensTheTuningDialogAndItsBoxWithTheMouseFree) {
  ScopedEnv shown("ZEL88_HEADLESS", "0");
  ScratchFolder scratch;
  const std::string notTuning = scratch.File("not-a-tuning.txt");
  FILE* f = std::fopen(notTuning.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("no tuning here\n", f);
  std::fclose(f);
  FocusElsewhere focus;
  const DWORD self = GetCurrentThreadId();
  HWND dialog = nullptr, box = nullptr;
  HWND captureInDialog = editor, captureInBox = editor;
  // The dialog's and the box's loops run on this thread: another one looks at them, lets Alt
  // go, chooses the file and closes the box.
  std::thread user([&] {
    dialog = WaitForDialog(self);
    captureInDialog = CaptureOf(self);
    keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
    if (!dialog) return;
    char path[MAX_PATH] = {};
    GetFullPathNameA(notTuning.c_str(), MAX_PATH, path, nullptr);
    SetDlgItemTextA(dialog, 0x47c, path);  // the file name field
    SetDlgItemTextA(dialog, 0x480, path);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    box = WaitForDialog(self, dialog);
    captureInBox = CaptureOf(self);
    if (box) PostMessageA(box, WM_COMMAND, IDOK, 0);
  });
  keybd_event(VK_MENU, 0, 0, 0);
  Sleep(100);  // past the time the keyboard's state may be remembered
  // The left logo (30, 200 .. 71, 231): with Alt at the release, the tuning file's dialog.
  Post(WM_LBUTTONDOWN, MK_LBUTTON, 50, 215);
  Post(WM_LBUTTONUP, 0, 50, 215);
  Idle();
  user.join();
  Idle();
  ASSERT_NE(dialog, nullptr) << "no dialog: the click was taken as one without Alt";
  EXPECT_EQ(captureInDialog, nullptr) << "the editor held the mouse while the dialog was up";
  ASSERT_NE(box, nullptr) << "no box about the file that is no tuning file";
  EXPECT_EQ(captureInBox, nullptr) << "the editor held the mouse while the box was up";
}

SIZE ClientSize(HWND window) {
  RECT r = {};
  GetClientRect(window, &r);
  return {r.right, r.bottom};
}

TEST_F(WindowsEditor, ShrinksThroughTheHostsSizeWindowOrResizesTheHostWindowItself) {
  for (bool hostSizes : {true, false}) {
    SCOPED_TRACE(hostSizes ? "the host resizes" : "the editor resizes");
    plugin.Host().config.canSizeWindow = hostSizes;
    const size_t asked = plugin.Host().Record().sizeWindows.size();
    plugin.Dispatch(effEditKeyDown, 'v', 0, nullptr, static_cast<float>(MODIFIER_SHIFT));
    Idle();
    const HostRecord record = plugin.Host().Record();
    ASSERT_EQ(record.sizeWindows.size(), asked + (hostSizes ? 1 : 0));
    if (hostSizes) {
      EXPECT_EQ(record.sizeWindows.back().width, 760);
      EXPECT_EQ(record.sizeWindows.back().height, 245);
      window->Resize(760, 245);  // what the host does
    }
    EXPECT_EQ(ClientSize(editor).cy, 245);
    EXPECT_EQ(ClientSize(window->Handle()).cy, 245);
    plugin.Dispatch(effEditKeyDown, 'v', 0, nullptr, static_cast<float>(MODIFIER_SHIFT));
    Idle();
    if (hostSizes) window->Resize(760, 370);
    EXPECT_EQ(ClientSize(editor).cy, 370);
    EXPECT_EQ(ClientSize(window->Handle()).cy, 370);
  }
}

TEST_F(WindowsEditor, OpenAndCloseCyclesLeaveNoWindowClassOrGuiObject) {
  Close();
  EXPECT_FALSE(FrameClassExists());
  const GuiObjects before = CountGuiObjects();
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(Open()) << "cycle " << i;
    EXPECT_TRUE(FrameClassExists());
    Close();
  }
  EXPECT_EQ(window->EditorChild(), nullptr);
  EXPECT_FALSE(FrameClassExists());
  EXPECT_TRUE(CountGuiObjects() == before);
}

TEST_F(WindowsEditor, DestroyingThePluginWithTheEditorOpenFreesItsWindow) {
  Close();
  const GuiObjects before = CountGuiObjects();
  ASSERT_TRUE(Open());
  const HWND child = editor;
  plugin.Unload();
  HostWindow::PumpMessages();
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(FrameClassExists());
  EXPECT_TRUE(CountGuiObjects() == before);
}

TEST_F(WindowsEditor, HostWindowDestroyedBeforeTheCloseLeavesTheCloseHarmless) {
  Close();
  const GuiObjects before = CountGuiObjects();
  {
    HostWindow other("going first", 760, 370);
    ASSERT_NE(plugin.Dispatch(effEditOpen, 0, 0, other.Handle()), 0);
    Idle();
  }
  plugin.Dispatch(effEditIdle);
  plugin.Dispatch(effEditClose);
  EXPECT_FALSE(FrameClassExists());
  EXPECT_TRUE(CountGuiObjects() == before);
}

}  // namespace
